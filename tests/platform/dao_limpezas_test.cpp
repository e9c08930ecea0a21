// The kept clean-ups alone, with a clock of the test's own and a runner that plays the server: which
// ones each occasion gives back, and the pause after held rows.

#include "platform/DaoLimpezas.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace zq::dao;

namespace {

using Occasion = KeptCleanups::Occasion;

class KeptCleanupsTest : public ::testing::Test
{
protected:
    qint64 agora = 1000;
    KeptCleanups limpezas{[this] { return agora; }};
    QStringList rodadas;                 // the statements run, in order
    QHash<QString, DaoError> recusas;    // a statement's failure while it is here

    KeptCleanups::Handle mantem(const QString &sql, const QString &rotulo = {})
    {
        return limpezas.keep([sql] { return QStringList{sql}; }, rotulo);
    }
    bool devolve(Occasion o)
    {
        return limpezas.giveBack(o, [this](const QStringList &sqls) {
            for (const QString &s : sqls) {
                rodadas << s;
                if (const auto r = recusas.constFind(s); r != recusas.constEnd())
                    throw *r;
            }
        });
    }
    static DaoError presa() { return DaoError(ErrRecordLocked, ErrorKind::Locked, QStringLiteral("held")); }
};

// A kept clean-up not made due: a statement leaves it, a reconnection and the exit run it at once.
TEST_F(KeptCleanupsTest, EachOccasionRunsWhatItShould)
{
    struct Caso {
        Occasion ocasiao;
        bool devida;
        bool roda;
    };
    for (const Caso &c : {Caso{Occasion::Statement, false, false}, Caso{Occasion::Statement, true, true},
                          Caso{Occasion::Reconnection, false, true}, Caso{Occasion::Exit, false, true}}) {
        SCOPED_TRACE(int(c.ocasiao) * 10 + c.devida);
        rodadas.clear();
        const KeptCleanups::Handle h = mantem(QStringLiteral("A"), QStringLiteral("L"));
        const KeptCleanups::Handle largada = mantem(QStringLiteral("X"));
        largada.drop();
        if (c.devida)
            h.due();
        EXPECT_TRUE(devolve(c.ocasiao));
        EXPECT_EQ(rodadas, c.roda ? QStringList{"A"} : QStringList());
        EXPECT_EQ(h.kept(), !c.roda);
        EXPECT_EQ(limpezas.has(QStringLiteral("L")), !c.roda);
        h.drop();
        EXPECT_FALSE(limpezas.any());
    }
}

// Refused, whatever refused it (rows held by another session, a full disk): the statements after
// it leave it alone for a pause that doubles with each refusal up to the longest; a reconnection and
// the exit try it at once all the same. A connection gone stops the clean-ups after it.
TEST_F(KeptCleanupsTest, EveryRefusalWaitsAPauseThatGrows)
{
    for (const DaoError &recusa : {presa(), DaoError(ErrOdbcCallFailed, ErrorKind::Other, QStringLiteral("disk full"))}) {
        SCOPED_TRACE(recusa.descricao().toStdString());
        const KeptCleanups::Handle h = mantem(QStringLiteral("A"));
        h.due();
        recusas.insert(QStringLiteral("A"), recusa);
        qint64 pausa = KeptCleanups::FirstPauseMs;
        for (int i = 0; i < 6; ++i) {
            rodadas.clear();
            EXPECT_FALSE(devolve(Occasion::Statement));
            EXPECT_EQ(rodadas, QStringList{"A"});
            agora += pausa - 1;
            EXPECT_FALSE(devolve(Occasion::Statement));
            EXPECT_EQ(rodadas, QStringList{"A"}) << "tried again within the pause of " << pausa;
            EXPECT_FALSE(limpezas.dueNow());
            agora += 1;
            pausa = std::min(pausa * 2, KeptCleanups::LongestPauseMs);
        }
        EXPECT_EQ(pausa, KeptCleanups::LongestPauseMs);

        devolve(Occasion::Statement);   // fails, a new pause begins
        for (const Occasion o : {Occasion::Reconnection, Occasion::Exit}) {
            rodadas.clear();
            devolve(Occasion::Statement);
            devolve(o);
            EXPECT_EQ(rodadas, QStringList{"A"}) << int(o);
        }
        recusas.clear();
        EXPECT_TRUE(devolve(Occasion::Exit));
        EXPECT_FALSE(h.kept());
    }

    const KeptCleanups::Handle d = mantem(QStringLiteral("D"));
    d.due();
    // The connection gone: the rest wait for it.
    const KeptCleanups::Handle e = mantem(QStringLiteral("E"));
    recusas.insert(QStringLiteral("D"), DaoError(ErrOdbcCallFailed, ErrorKind::ConnectionLost, QStringLiteral("lost")));
    rodadas.clear();
    EXPECT_FALSE(devolve(Occasion::Reconnection));
    EXPECT_EQ(rodadas, QStringList{"D"});
    EXPECT_TRUE(e.kept());
}

// A clean-up's statements are written when it runs; one with none left is dropped without a run,
// and a give-back from inside a run (a clean-up's own transaction) runs nothing.
TEST_F(KeptCleanupsTest, WrittenWhenItRunsAndNeverFromInsideARun)
{
    auto itens = std::make_shared<QStringList>();
    const KeptCleanups::Handle h = limpezas.keep([itens] { return *itens; });
    h.due();
    EXPECT_TRUE(devolve(Occasion::Statement));
    EXPECT_EQ(rodadas, QStringList());
    EXPECT_FALSE(h.kept());

    const KeptCleanups::Handle j = limpezas.keep([itens] { return *itens; });
    *itens << QStringLiteral("J1") << QStringLiteral("J2");
    int dentro = 0;
    limpezas.giveBack(Occasion::Exit, [&](const QStringList &sqls) {
        rodadas << sqls;
        limpezas.giveBack(Occasion::Exit, [&](const QStringList &) { ++dentro; });
    });
    EXPECT_EQ(rodadas, (QStringList{"J1", "J2"}));
    EXPECT_EQ(dentro, 0);
    EXPECT_FALSE(j.kept());
}

}   // namespace
