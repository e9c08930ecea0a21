// The statement builder's text, per server kind: every column type and every condition, with the
// values that break hand-made SQL (an apostrophe, a backslash, '%' and '_', NULL, a date at
// midnight, a number typed with the Brazilian marks).

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "platform/Erro.h"

#include <gtest/gtest.h>
#include <map>

using namespace zq;

namespace {

// The eight server kinds each case is rendered for, which are also the parameters of the suite
// below.
const QStringList kTodos = {servidor::ORACLE, servidor::SYBASEANY, servidor::SYBASESRV, servidor::SQLSERVER,
                            servidor::SQLBASE, servidor::ACCESS, servidor::SQLITE, servidor::POSTGRESQL};

// One row of the table: a value or a condition, and its text on each of the eight kinds
// (a kind left out of 'porServidor' takes 'geral').
struct Caso {
    // Printed next to a failing case.
    const char *nome;
    // Renders the case's text for the kind it is given.
    std::function<QString(const QString &)> texto;
    // Expected text for kinds missing from porServidor. For the case without conditions, the empty
    // string itself is expected.
    QString geral;
    // Expected text keyed by kind name, looked up before falling back to geral.
    std::map<QString, QString> porServidor;
};

// Thin wrappers, so that each case's lambda reads as the value or condition text for kind k.
QString valor(const Valor &v, const QString &k) { return v.sql(k); }
QString cond(const Condicoes &c, const QString &k) { return c.sql(k); }
// The server's clock expression; a station clock (a literal that changes as the test runs)
// shows as "(estação)".
QString relogio(const Valor &v, const QString &k)
{
    const QString t = v.sql(k);
    // Only a non-empty text is replaced. Access's empty date-and-time text, listed as empty in the
    // table, passes through as is.
    if ((k == servidor::SQLBASE || k == servidor::ACCESS) && !t.isEmpty())
        return QStringLiteral("(estação)");
    return t;
}

// A day of 29 cannot pass for a month, so a swapped day and month in any format shows.
const QDate kDia(2024, 2, 29);
// Hour, minute and second are all distinct, so a swapped field shows.
const QDateTime kMomento(kDia, QTime(13, 5, 9));
// Midnight, which SQLite writes as the bare date.
const QDateTime kMeiaNoite(kDia, QTime(0, 0, 0));

// Builds the table anew on each call; S shortens the per-kind maps. Codigo zero-fills to its width
// (42 at 5 is 00042) and blanks an apostrophe. Numero takes Brazilian marks or a dot, writes a dot
// with exactly the scale's decimals (1.234,5 at scale 2 is 1234.50), and rounds -12.345 at scale 2
// to -12.35. NULL and an invalid date give NULL on every kind.
std::vector<Caso> casos()
{
    using S = std::map<QString, QString>;
    // Texto pads or cuts to its width and turns each apostrophe into a blank: D'Ávila at 10 gives
    // 'D Ávila   ' and ABCDEFG at 4 gives 'ABCD'. A backslash, '%' and '_' in a plain value stay
    // as typed. TextoLivre also blanks apostrophes, but it only cuts and never pads. At width 4,
    // ABC plus the two-unit character would split it, so the character is dropped whole, while AB
    // plus it fits exactly.
    return {
        {"texto com apóstrofo, largura fixa",
         [](const QString &k) { return valor(Texto(QStringLiteral("D'Ávila"), 10), k); },
         QStringLiteral("'D Ávila   '"), {}},
        {"texto cortado na largura", [](const QString &k) { return valor(Texto(QStringLiteral("ABCDEFG"), 4), k); },
         QStringLiteral("'ABCD'"), {}},
        {"texto com barra invertida, '%' e '_' (valor, não padrão)",
         [](const QString &k) { return valor(Texto(QStringLiteral("C:\\50%_x\\"), 10), k); },
         QStringLiteral("'C:\\50%_x\\ '"), {}},
        {"texto livre sem preencher",
         [](const QString &k) { return valor(TextoLivre(QStringLiteral("a'b ")), k); }, QStringLiteral("'a b '"), {}},
        {"texto livre cortado", [](const QString &k) { return valor(TextoLivre(QStringLiteral("abcdef"), 3), k); },
         QStringLiteral("'abc'"), {}},
        // A character beyond U+FFFF (two UTF-16 units) that the width would split is left out
        // whole: the padding takes its place.
        {"texto cortado antes de um emoji", [](const QString &k) { return valor(Texto(QString::fromUtf8("ABC\xF0\x9F\x98\x80"), 4), k); },
         QStringLiteral("'ABC '"), {}},
        {"texto com o emoji inteiro na largura",
         [](const QString &k) { return valor(Texto(QString::fromUtf8("AB\xF0\x9F\x98\x80Z"), 4), k); },
         QString::fromUtf8("'AB\xF0\x9F\x98\x80'"), {}},
        {"texto livre cortado antes de um emoji",
         [](const QString &k) { return valor(TextoLivre(QString::fromUtf8("abc\xF0\x9F\x98\x80"), 4), k); },
         QStringLiteral("'abc'"), {}},
        {"código numérico", [](const QString &k) { return valor(Codigo(QStringLiteral("42"), 5), k); },
         QStringLiteral("'00042'"), {}},
        {"código com apóstrofo", [](const QString &k) { return valor(Codigo(QStringLiteral("4'2"), 5), k); },
         QStringLiteral("'004 2'"), {}},
        {"número digitado 1.234,5", [](const QString &k) { return valor(Numero(QStringLiteral("1.234,5"), 13, 2), k); },
         QStringLiteral("1234.50"), {}},
        {"número digitado 12.5", [](const QString &k) { return valor(Numero(QStringLiteral("12.5"), 13, 3), k); },
         QStringLiteral("12.500"), {}},
        {"número Decimal negativo arredondado",
         [](const QString &k) { return valor(Numero(Decimal::deUnidades(-12345, 3), 13, 2), k); },
         QStringLiteral("-12.35"), {}},
        {"inteiro", [](const QString &k) { return valor(Inteiro(-7), k); }, QStringLiteral("-7"), {}},
        {"nulo", [](const QString &k) { return valor(Valor::Nulo(), k); }, QStringLiteral("NULL"), {}},
        {"data inválida é nula", [](const QString &k) { return valor(Data(QDate()), k); }, QStringLiteral("NULL"), {}},
        {"data", [](const QString &k) { return valor(Data(kDia), k); }, QString(),
         S{{servidor::ORACLE, QStringLiteral("TO_DATE('29022024','DDMMYYYY')")},
           {servidor::SYBASEANY, QStringLiteral("DATE ('2024/02/29')")},
           {servidor::SYBASESRV, QStringLiteral("'2024/02/29'")},
           {servidor::SQLSERVER, QStringLiteral("'2024/02/29'")},
           {servidor::SQLBASE, QStringLiteral("02/29/2024")},
           {servidor::ACCESS, QStringLiteral("#02/29/2024#")},
           {servidor::SQLITE, QStringLiteral("'2024-02-29'")},
           {servidor::POSTGRESQL, QStringLiteral("DATE '2024-02-29'")}}},
        {"data e hora", [](const QString &k) { return valor(DataHora(kMomento), k); }, QString(),
         S{{servidor::ORACLE, QStringLiteral("TO_DATE('29022024 130509','DDMMYYYY HH24MISS')")},
           {servidor::SYBASEANY, QStringLiteral("DATETIME ('2024/02/29 13:05:09')")},
           {servidor::SYBASESRV, QStringLiteral("'2024/02/29 13:05:09'")},
           {servidor::SQLSERVER, QStringLiteral("'2024/02/29 13:05:09'")},
           {servidor::SQLBASE, QStringLiteral("'2024-02-29-13.05.09'")},
           {servidor::ACCESS, QStringLiteral("#02/29/2024 13:05:09#")},
           {servidor::SQLITE, QStringLiteral("'2024-02-29 13:05:09'")},
           {servidor::POSTGRESQL, QStringLiteral("TIMESTAMP '2024-02-29 13:05:09'")}}},
        // SQLite compares dates as text: midnight is the bare date, so a DATE column of that day
        // falls inside a range starting at it.
        {"data e hora à meia-noite", [](const QString &k) { return valor(DataHora(kMeiaNoite), k); }, QString(),
         S{{servidor::ORACLE, QStringLiteral("TO_DATE('29022024 000000','DDMMYYYY HH24MISS')")},
           {servidor::SYBASEANY, QStringLiteral("DATETIME ('2024/02/29 00:00:00')")},
           {servidor::SYBASESRV, QStringLiteral("'2024/02/29 00:00:00'")},
           {servidor::SQLSERVER, QStringLiteral("'2024/02/29 00:00:00'")},
           {servidor::SQLBASE, QStringLiteral("'2024-02-29-00.00.00'")},
           {servidor::ACCESS, QStringLiteral("#02/29/2024 00:00:00#")},
           {servidor::SQLITE, QStringLiteral("'2024-02-29'")},
           {servidor::POSTGRESQL, QStringLiteral("TIMESTAMP '2024-02-29 00:00:00'")}}},
        // SQLBase and Access take the station's clock: only its presence is compared.
        {"data e hora do servidor", [](const QString &k) { return relogio(DataHoraAtual(), k); }, QString(),
         S{{servidor::ORACLE, QStringLiteral("SYSDATE")},
           {servidor::SYBASEANY, QStringLiteral("NOW(*)")},
           {servidor::SYBASESRV, QStringLiteral("GETDATE()")},
           {servidor::SQLSERVER, QStringLiteral("GETDATE()")},
           {servidor::SQLBASE, QStringLiteral("(estação)")},
           {servidor::ACCESS, QString()},
           {servidor::SQLITE, QStringLiteral("datetime('now','localtime')")},
           {servidor::POSTGRESQL, QStringLiteral("LOCALTIMESTAMP")}}},
        {"data do servidor", [](const QString &k) { return relogio(DataAtual(), k); }, QString(),
         S{{servidor::ORACLE, QStringLiteral("SYSDATE")},
           {servidor::SYBASEANY, QStringLiteral("NOW(*)")},
           {servidor::SYBASESRV, QStringLiteral("GETDATE()")},
           {servidor::SQLSERVER, QStringLiteral("GETDATE()")},
           {servidor::SQLBASE, QStringLiteral("(estação)")},
           {servidor::ACCESS, QStringLiteral("(estação)")},
           {servidor::SQLITE, QStringLiteral("date('now','localtime')")},
           {servidor::POSTGRESQL, QStringLiteral("CURRENT_DATE")}}},
        {"expressão do desenvolvedor", [](const QString &k) { return valor(Expressao(QStringLiteral("QTDE - 1")), k); },
         QStringLiteral("QTDE - 1"), {}},

        // Conditions.
        {"igual e os cinco operadores",
         [](const QString &k) {
             // Each onde is appended with AND. A plain onde is equality, and the operators give
             // <>, <, <=, > and >=. Values follow their own rules: x' at width 2 is 'x ', 1.234,5
             // at scale 1 is 1234.5, and code 7 at width 3 is '007'. An Expressao is inserted as
             // written.
             return cond(Condicoes()
                             .onde(QStringLiteral("A"), Texto(QStringLiteral("x'"), 2))
                             .onde(QStringLiteral("B"), Op::Diferente, Inteiro(1))
                             .onde(QStringLiteral("C"), Op::Menor, Inteiro(2))
                             .onde(QStringLiteral("D"), Op::MenorIgual, Numero(QStringLiteral("1.234,5"), 10, 1))
                             .onde(QStringLiteral("E"), Op::Maior, Codigo(QStringLiteral("7"), 3))
                             .onde(QStringLiteral("F"), Op::MaiorIgual, Expressao(QStringLiteral("G"))),
                         k);
         },
         QStringLiteral("A = 'x ' AND B <> 1 AND C < 2 AND D <= 1234.5 AND E > '007' AND F >= G"), {}},
        {"igual a nulo é IS NULL, diferente de nulo é IS NOT NULL",
         [](const QString &k) {
             // Equality with NULL or with an invalid date becomes IS NULL, and inequality with
             // NULL becomes IS NOT NULL, since a comparison with NULL never holds in SQL.
             return cond(Condicoes()
                             .onde(QStringLiteral("A"), Valor::Nulo())
                             .onde(QStringLiteral("B"), Op::Diferente, Valor::Nulo())
                             .onde(QStringLiteral("C"), Data(QDate())),
                         k);
         },
         QStringLiteral("A IS NULL AND B IS NOT NULL AND C IS NULL"), {}},
        {"nulo e não nulo",
         [](const QString &k) { return cond(Condicoes().ondeNulo(QStringLiteral("A")).ondeNaoNulo(QStringLiteral("B")), k); },
         QStringLiteral("A IS NULL AND B IS NOT NULL"), {}},
        {"IN", [](const QString &k) {
             // List items follow the value rules: 1 is padded to '1 ' and o' becomes 'o '. An
             // empty list gives 1 = 0, so it matches nothing instead of being dropped.
             return cond(Condicoes().ondeEm(QStringLiteral("A"), {Texto(QStringLiteral("1"), 2), Texto(QStringLiteral("o'"), 2)}), k);
         },
         QStringLiteral("A IN ('1 ', 'o ')"), {}},
        {"IN de lista vazia não acha nada",
         [](const QString &k) { return cond(Condicoes().ondeEm(QStringLiteral("A"), {}), k); }, QStringLiteral("1 = 0"), {}},
        {"IN de datas", [](const QString &k) { return cond(Condicoes().ondeEm(QStringLiteral("A"), {Data(kDia)}), k); },
         QString(),
         S{{servidor::ORACLE, QStringLiteral("A IN (TO_DATE('29022024','DDMMYYYY'))")},
           {servidor::SYBASEANY, QStringLiteral("A IN (DATE ('2024/02/29'))")},
           {servidor::SYBASESRV, QStringLiteral("A IN ('2024/02/29')")},
           {servidor::SQLSERVER, QStringLiteral("A IN ('2024/02/29')")},
           {servidor::SQLBASE, QStringLiteral("A IN (02/29/2024)")},
           {servidor::ACCESS, QStringLiteral("A IN (#02/29/2024#)")},
           {servidor::SQLITE, QStringLiteral("A IN ('2024-02-29')")},
           {servidor::POSTGRESQL, QStringLiteral("A IN (DATE '2024-02-29')")}}},
        {"expressão entre parênteses",
         [](const QString &k) {
             // ondeExpressao wraps the text in parentheses, so its OR cannot bind across the
             // surrounding AND.
             return cond(Condicoes().ondeNulo(QStringLiteral("A")).ondeExpressao(QStringLiteral("B = 1 OR C = 2")), k);
         },
         QStringLiteral("A IS NULL AND (B = 1 OR C = 2)"), {}},
        {"LIKE de texto literal no começo",
         [](const QString &k) { return cond(Condicoes().ondeLiteral(QStringLiteral("N"), Prefixo{QStringLiteral("50%_a!b'\\")}), k); },
         QStringLiteral("N LIKE '50!%!_a!!b \\%' ESCAPE '!'"),
         S{{servidor::ACCESS, QStringLiteral("N LIKE '50[%][_]a!b \\%'")}}},
        {"LIKE de texto literal em qualquer parte, com colchete",
         [](const QString &k) { return cond(Condicoes().ondeLiteral(QStringLiteral("N"), Contem{QStringLiteral("[x]_*?#")}), k); },
         QStringLiteral("N LIKE '%[x]!_*?#%' ESCAPE '!'"),
         S{{servidor::SYBASEANY, QStringLiteral("N LIKE '%![x]!_*?#%' ESCAPE '!'")},
           {servidor::SYBASESRV, QStringLiteral("N LIKE '%![x]!_*?#%' ESCAPE '!'")},
           {servidor::SQLSERVER, QStringLiteral("N LIKE '%![x]!_*?#%' ESCAPE '!'")},
           {servidor::ACCESS, QStringLiteral("N LIKE '%[[]x][_][*][?][#]%'")}}},
        {"LIKE de padrão digitado: curingas mantidos",
         [](const QString &k) { return cond(Condicoes().ondePadrao(QStringLiteral("N"), Padrao{QStringLiteral("A%B_C'\\")}), k); },
         QStringLiteral("N LIKE 'A%B_C \\'"),
         S{{servidor::POSTGRESQL, QStringLiteral("N LIKE 'A%B_C \\' ESCAPE ''")}}},
        {"condições somadas",
         [](const QString &k) {
             // e appends b's conditions to a with AND. With no conditions at all, the text is
             // empty.
             Condicoes a;
             a.onde(QStringLiteral("A"), Inteiro(1));
             Condicoes b;
             b.ondeNulo(QStringLiteral("B"));
             return cond(a.e(b), k);
         },
         QStringLiteral("A = 1 AND B IS NULL"), {}},
        {"sem condições", [](const QString &k) { return cond(Condicoes(), k); }, QString(), {}},

        // Statements.
        {"inserção",
         [](const QString &k) {
             // The insert lists columns in the order of the valor calls. O'Neil at width 8 becomes
             // 'O Neil  ', and only the date varies with the kind.
             return Comando::insercao(QStringLiteral("T"))
                 .valor(QStringLiteral("A"), Texto(QStringLiteral("O'Neil"), 8))
                 .valor(QStringLiteral("B"), Numero(QStringLiteral("1.234,5"), 13, 2))
                 .valor(QStringLiteral("C"), Valor::Nulo())
                 .valor(QStringLiteral("D"), Data(kDia))
                 .sql(k);
         },
         QString(),
         S{{servidor::ORACLE, QStringLiteral("INSERT INTO T (A, B, C, D) VALUES ('O Neil  ', 1234.50, NULL, TO_DATE('29022024','DDMMYYYY'))")},
           {servidor::SYBASEANY, QStringLiteral("INSERT INTO T (A, B, C, D) VALUES ('O Neil  ', 1234.50, NULL, DATE ('2024/02/29'))")},
           {servidor::SYBASESRV, QStringLiteral("INSERT INTO T (A, B, C, D) VALUES ('O Neil  ', 1234.50, NULL, '2024/02/29')")},
           {servidor::SQLSERVER, QStringLiteral("INSERT INTO T (A, B, C, D) VALUES ('O Neil  ', 1234.50, NULL, '2024/02/29')")},
           {servidor::SQLBASE, QStringLiteral("INSERT INTO T (A, B, C, D) VALUES ('O Neil  ', 1234.50, NULL, 02/29/2024)")},
           {servidor::ACCESS, QStringLiteral("INSERT INTO T (A, B, C, D) VALUES ('O Neil  ', 1234.50, NULL, #02/29/2024#)")},
           {servidor::SQLITE, QStringLiteral("INSERT INTO T (A, B, C, D) VALUES ('O Neil  ', 1234.50, NULL, '2024-02-29')")},
           {servidor::POSTGRESQL, QStringLiteral("INSERT INTO T (A, B, C, D) VALUES ('O Neil  ', 1234.50, NULL, DATE '2024-02-29')")}}},
        {"alteração",
         [](const QString &k) {
             // valor pairs go into SET and conditions into WHERE. Decimal(5) at scale 2 is 5.00.
             return Comando::alteracao(QStringLiteral("T"))
                 .valor(QStringLiteral("B"), Numero(Decimal(5), 13, 2))
                 .valor(QStringLiteral("C"), Expressao(QStringLiteral("C + 1")))
                 .onde(QStringLiteral("A"), Texto(QStringLiteral("x"), 2))
                 .ondeNulo(QStringLiteral("D"))
                 .sql(k);
         },
         QStringLiteral("UPDATE T SET B = 5.00, C = C + 1 WHERE A = 'x ' AND D IS NULL"), {}},
        {"exclusão",
         [](const QString &k) {
             // A timestamp comparison per kind; on SQLite midnight is the bare date, as in the
             // value cases. A delete with no conditions has no WHERE at all.
             return Comando::exclusao(QStringLiteral("T")).onde(QStringLiteral("A"), Op::Maior, DataHora(kMeiaNoite)).sql(k);
         },
         QString(),
         S{{servidor::ORACLE, QStringLiteral("DELETE FROM T WHERE A > TO_DATE('29022024 000000','DDMMYYYY HH24MISS')")},
           {servidor::SYBASEANY, QStringLiteral("DELETE FROM T WHERE A > DATETIME ('2024/02/29 00:00:00')")},
           {servidor::SYBASESRV, QStringLiteral("DELETE FROM T WHERE A > '2024/02/29 00:00:00'")},
           {servidor::SQLSERVER, QStringLiteral("DELETE FROM T WHERE A > '2024/02/29 00:00:00'")},
           {servidor::SQLBASE, QStringLiteral("DELETE FROM T WHERE A > '2024-02-29-00.00.00'")},
           {servidor::ACCESS, QStringLiteral("DELETE FROM T WHERE A > #02/29/2024 00:00:00#")},
           {servidor::SQLITE, QStringLiteral("DELETE FROM T WHERE A > '2024-02-29'")},
           {servidor::POSTGRESQL, QStringLiteral("DELETE FROM T WHERE A > TIMESTAMP '2024-02-29 00:00:00'")}}},
        {"exclusão sem condições", [](const QString &k) { return Comando::exclusao(QStringLiteral("T")).sql(k); },
         QStringLiteral("DELETE FROM T"), {}},
        {"seleção com condições e resto",
         [](const QString &k) {
             // Conditions from onde, ondeLiteral and a merged Condicoes follow the FROM text in
             // call order, and resto goes last. The FROM text, join included, is used as given.
             Condicoes c;
             c.ondeNaoNulo(QStringLiteral("B"));
             // ondeLiteral escapes with '!', doubling a typed '!', and adds ESCAPE '!'. Access has
             // no ESCAPE and brackets each wildcard instead, as in 5[%]%, and it also brackets
             // '[', '*', '?' and '#'. The Sybase kinds and SQL Server escape '[' as ![. ondePadrao
             // keeps % and _, and adds ESCAPE '' on PostgreSQL so the backslash stays literal.
             return Comando::selecao(QStringLiteral("A, B"), QStringLiteral("T JOIN U ON U.A = T.A"))
                 .onde(QStringLiteral("T.A"), Texto(QStringLiteral("1"), 2))
                 .ondeLiteral(QStringLiteral("B"), Prefixo{QStringLiteral("5%")})
                 .onde(c)
                 .resto(QStringLiteral("ORDER BY A"))
                 .sql(k);
         },
         QStringLiteral("SELECT A, B FROM T JOIN U ON U.A = T.A WHERE T.A = '1 ' AND B LIKE '5!%%' ESCAPE '!' AND B IS NOT NULL ORDER BY A"),
         S{{servidor::ACCESS,
            QStringLiteral("SELECT A, B FROM T JOIN U ON U.A = T.A WHERE T.A = '1 ' AND B LIKE '5[%]%' AND B IS NOT NULL ORDER BY A")}}},
    };
}

// Parameterized by kind. The session is cleared after each test because one test sets its kind and
// separator.
class TabelaComando : public ::testing::TestWithParam<QString>
{
protected:
    void TearDown() override { sessao().limpa(); }
};

TEST_P(TabelaComando, EachValueAndConditionRendersForTheKind)
{
    const QString k = GetParam();
    for (const Caso &c : casos()) {
        const auto it = c.porServidor.find(k);
        // Cases with no entry for this kind fall back to geral.
        const QString esperado = it != c.porServidor.end() ? it->second : c.geral;
        // A failure names both the case and the kind.
        EXPECT_EQ(c.texto(k), esperado) << c.nome << " / " << k.toStdString();
    }
}

// The login context's kind is the default, and the decimal separator of the connection file
// does not change how numbers are written: "," would split a VALUES list.
TEST_P(TabelaComando, LoginKindAndEitherSeparator)
{
    const QString k = GetParam();
    // Sets the session's kind, so that sql() with no argument can be compared with sql(k).
    sessao().ServidorDados = k;
    for (const QString &sep : {QStringLiteral("."), QStringLiteral(",")}) {
        sessao().SeparadorDecimal = sep;
        // Under either separator the numbers read 1234.50 and 0.5: commas in the typed text are
        // decimal marks, and the dot in 1.234,5 groups thousands.
        EXPECT_EQ(Comando::insercao(QStringLiteral("T"))
                      .valor(QStringLiteral("V"), Numero(QStringLiteral("1.234,5"), 13, 2))
                      .valor(QStringLiteral("W"), Numero(QStringLiteral("0,5"), 5, 1))
                      .sql(),
                  QStringLiteral("INSERT INTO T (V, W) VALUES (1234.50, 0.5)"))
            << sep.toStdString();
        // sql() with no kind argument uses the session's kind.
        EXPECT_EQ(Comando::exclusao(QStringLiteral("T")).onde(QStringLiteral("D"), Data(kDia)).sql(),
                  Comando::exclusao(QStringLiteral("T")).onde(QStringLiteral("D"), Data(kDia)).sql(k));
        // LikeLiteralSQL with no kind argument follows the session as well.
        EXPECT_EQ(LikeLiteralSQL(QStringLiteral("a%"), true), LikeLiteralSQL(QStringLiteral("a%"), true, k));
    }
}

// Names each instance after its kind, so failures read as the server name.
INSTANTIATE_TEST_SUITE_P(OitoServidores, TabelaComando, ::testing::ValuesIn(kTodos),
                         [](const auto &info) { return info.param.toStdString(); });

TEST(Comando, NumberWiderThanItsColumnOrNoNumberRaises)
{
    try {
        // 123456.7 needs six integer digits, but precision 5 with scale 2 leaves room for three,
        // so Numero raises ErroEstouro.
        Numero(QStringLiteral("123.456,7"), 5, 2);
        FAIL() << "no overflow";
    } catch (const ErroExecucao &e) {
        EXPECT_EQ(e.numero(), ErroEstouro);
    }
    // 999,994 rounds down to 999.99, which fits 5 digits with 2 decimals.
    EXPECT_NO_THROW(Numero(QStringLiteral("999,994"), 5, 2));
    EXPECT_THROW(Numero(QStringLiteral("999,995"), 5, 2), ErroExecucao);   // rounds to 1000.00
    try {
        // Text that is not a number raises a type mismatch instead of being written.
        Numero(QStringLiteral("12a"), 13, 2);
        FAIL() << "no type mismatch";
    } catch (const ErroExecucao &e) {
        EXPECT_EQ(e.numero(), ErroTipoIncompativel);
    }
}

TEST(Comando, InsertOfSeveralRows)
{
    const QString k = QStringLiteral("POSTGRESQL");
    Comando c = Comando::insercao(QStringLiteral("T"));
    // The columns of the first row fix the list that every later row must supply.
    c.valor(QStringLiteral("A"), Texto(QStringLiteral("x'"), 2)).valor(QStringLiteral("B"), Inteiro(1));
    c.linha().valor(QStringLiteral("A"), Texto(QStringLiteral("y"), 2)).valor(QStringLiteral("B"), Inteiro(2));
    // The rows become comma-separated tuples after a single column list.
    EXPECT_EQ(c.sql(k), QStringLiteral("INSERT INTO T (A, B) VALUES ('x ', 1), ('y ', 2)"));

    // Values written for the server kind (dates) land in their own rows, for each kind asked.
    Comando d = Comando::insercao(QStringLiteral("T"));
    d.valor(QStringLiteral("A"), Inteiro(1)).valor(QStringLiteral("D"), Data(QDate(2024, 2, 29)));
    d.linha().valor(QStringLiteral("A"), Inteiro(2)).valor(QStringLiteral("D"), Data(QDate(2025, 1, 31)));
    // The third row puts the date in column A. Each value keeps its own rendering, whatever column
    // it lands in.
    d.linha().valor(QStringLiteral("A"), Data(QDate(2026, 12, 14))).valor(QStringLiteral("D"), Inteiro(3));
    EXPECT_EQ(d.sql(k), QStringLiteral("INSERT INTO T (A, D) VALUES (1, DATE '2024-02-29'), (2, DATE '2025-01-31'), "
                                       "(DATE '2026-12-14', 3)"));
    // The same Comando renders again for SQLite, so the dates are written per call, not fixed by
    // the first sql().
    EXPECT_EQ(d.sql(QStringLiteral("SQLITE")),
              QStringLiteral("INSERT INTO T (A, D) VALUES (1, '2024-02-29'), (2, '2025-01-31'), ('2026-12-14', 3)"));

    Comando outra = Comando::insercao(QStringLiteral("T"));
    outra.valor(QStringLiteral("A"), Inteiro(1)).linha();
    // A later row may not name a column the first row lacks.
    EXPECT_THROW(outra.valor(QStringLiteral("B"), Inteiro(2)), std::logic_error);   // another column
    Comando curta = Comando::insercao(QStringLiteral("T"));
    // The second row sets only A of the two columns A and B, so rendering fails.
    curta.valor(QStringLiteral("A"), Inteiro(1)).valor(QStringLiteral("B"), Inteiro(1)).linha().valor(QStringLiteral("A"), Inteiro(2));
    EXPECT_THROW(curta.sql(k), std::logic_error);   // a row without all columns
    // An update has a single SET list, so linha() on it throws.
    EXPECT_THROW(Comando::alteracao(QStringLiteral("T")).valor(QStringLiteral("A"), Inteiro(1)).linha(), std::logic_error);
}

}   // namespace
