#pragma once
// What the notes tests share: texts of a given length, and the database refusing an insert of
// notes rows.

#include "TestDb.h"

#include <QString>

namespace zq::test {

// n lowercase letters in alphabet order, from 'primeira' on, starting again after 'z'.
inline QString Letras(int n, char primeira = 'a')
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QLatin1Char(char('a' + (primeira - 'a' + i) % 26));
    return s;
}

// From now on the database refuses, as a failure of its own (not a lock, not a duplicate key),
// every insert into ORDEMEXPOBS whose column holds the value.
inline void FalhaAoInserirObservacao(dao::Database &db, TestEngine engine, const char *coluna, const QString &valor)
{
    const QString cond = QStringLiteral("NEW.%1 = '%2'").arg(QString::fromLatin1(coluna), valor);
    if (engine == TestEngine::Sqlite) {
        db.execute(QStringLiteral("CREATE TRIGGER OBS_FALHA BEFORE INSERT ON ORDEMEXPOBS WHEN %1 "
                                  "BEGIN SELECT RAISE(ABORT, 'falha forcada'); END")
                       .arg(cond));
    } else {
        db.execute(QStringLiteral("CREATE FUNCTION obs_falha() RETURNS trigger AS $$ BEGIN IF %1 THEN "
                                  "RAISE EXCEPTION 'falha forcada'; END IF; RETURN NEW; END; $$ LANGUAGE plpgsql")
                       .arg(cond));
        db.execute(QStringLiteral("CREATE TRIGGER obs_falha BEFORE INSERT ON ORDEMEXPOBS FOR EACH ROW EXECUTE FUNCTION obs_falha()"));
    }
}

}   // namespace zq::test
