// The state-registration check: the table of cases (tests/platform/data), then numbers generated here for every
// UF. The generator computes its check digits with its own small table of forms, written from the
// states' published rules, so that it does not lean on the checker's code.

#include "platform/InscricaoEstadual.h"
#include "TestDb.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using zq::ConsisteInscricaoEstadual;

// ---- the table of cases ------------------------------------------------------------------------

TEST(InscricaoEstadual, AnswersEveryLineOfTheTableOfCases)
{
    // Each non-blank line holds UF, number and expected answer separated by tabs, with an optional
    // fourth column used only in the failure message. At least 100 lines covering all 27 UFs are
    // required, so a truncated table fails.
    QFile f(zq::test::sourcePath(QStringLiteral("tests/platform/data/ie-vectors.tsv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << f.fileName().toStdString();
    QTextStream in(&f);
    int linhas = 0;
    std::set<QString> ufs;
    while (!in.atEnd()) {
        const QString linha = in.readLine();
        if (linha.trimmed().isEmpty())
            continue;
        const QStringList c = linha.split(QLatin1Char('\t'));
        ASSERT_GE(c.size(), 3) << linha.toStdString();
        ++linhas;
        ufs.insert(c[0]);
        EXPECT_EQ(ConsisteInscricaoEstadual(c[1], c[0]), c[2].toInt())
            << c[0].toStdString() << " " << c[1].toStdString() << " (" << c.value(3).toStdString() << ")";
    }
    EXPECT_GT(linhas, 100);
    EXPECT_EQ(ufs.size(), 27u);
}

// ---- handling common to every UF -------------------------------------------------------------

const char *const todasUfs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

// Answers are 0 valid, 1 invalid, 2 undecidable; an unknown UF gives 2 even for the exemption word
// or an empty number, so the UF is judged before the number.
TEST(InscricaoEstadual, UnknownOrBlankUfCannotBeDecided)
{
    for (const char *uf : {"", "  ", "XX", "BR", "S", "SPP", "EX"}) {
        EXPECT_EQ(ConsisteInscricaoEstadual(QStringLiteral("110042490114"), QLatin1String(uf)), 2) << uf;
        EXPECT_EQ(ConsisteInscricaoEstadual(QStringLiteral("ISENTO"), QLatin1String(uf)), 2) << uf;
        EXPECT_EQ(ConsisteInscricaoEstadual(QString(), QLatin1String(uf)), 2) << uf;
    }
    // The UF is trimmed and read in any letter case.
    EXPECT_EQ(ConsisteInscricaoEstadual(QStringLiteral("110042490114"), QStringLiteral(" sp ")), 0);
    EXPECT_EQ(ConsisteInscricaoEstadual(QStringLiteral("99999993"), QStringLiteral("rj")), 0);
}

// The exemption word is trimmed and compared without regard to letter case; any near variant is an
// ordinary invalid number (1), not undecidable.
TEST(InscricaoEstadual, ExemptionWordIsValidForEveryUf)
{
    for (const char *uf : todasUfs) {
        for (const char *isento : {"ISENTO", "isento", "Isento", "  iSeNtO  "})
            EXPECT_EQ(ConsisteInscricaoEstadual(QLatin1String(isento), QLatin1String(uf)), 0) << uf << " " << isento;
        for (const char *outro : {"ISENTA", "ISENTO 1", "I SENTO", "ISENTOS", "ISENT"})
            EXPECT_EQ(ConsisteInscricaoEstadual(QLatin1String(outro), QLatin1String(uf)), 1) << uf << " " << outro;
    }
}

// Dots, dashes, slashes and spaces are dropped before checking, so a number made only of them is
// empty and invalid in every UF.
TEST(InscricaoEstadual, EmptyOrSeparatorsOnlyIsInvalid)
{
    for (const char *uf : todasUfs)
        for (const char *numero : {"", "   ", ".-/", " . - / "})
            EXPECT_EQ(ConsisteInscricaoEstadual(QLatin1String(numero), QLatin1String(uf)), 1) << uf << " '" << numero << "'";
}

// The P may follow leading spaces but not a separator, must be single, belongs to SP only, and
// must be followed by exactly 12 digits.
TEST(InscricaoEstadual, LetterPOnlyLeadsSaoPauloRuralNumbers)
{
    EXPECT_EQ(ConsisteInscricaoEstadual(QStringLiteral("P-01100424.3/002"), QStringLiteral("SP")), 0);
    EXPECT_EQ(ConsisteInscricaoEstadual(QStringLiteral("p011004243002"), QStringLiteral("SP")), 0);
    EXPECT_EQ(ConsisteInscricaoEstadual(QStringLiteral("  P011004243002"), QStringLiteral("SP")), 0);
    // Without its P the same digits are read as industry and commerce, whose second digit fails.
    EXPECT_EQ(ConsisteInscricaoEstadual(QStringLiteral("011004243002"), QStringLiteral("SP")), 1);
    // A P elsewhere, twice, or for another UF.
    EXPECT_EQ(ConsisteInscricaoEstadual(QStringLiteral("0P11004243002"), QStringLiteral("SP")), 1);
    EXPECT_EQ(ConsisteInscricaoEstadual(QStringLiteral("-P011004243002"), QStringLiteral("SP")), 1);
    EXPECT_EQ(ConsisteInscricaoEstadual(QStringLiteral("PP011004243002"), QStringLiteral("SP")), 1);
    EXPECT_EQ(ConsisteInscricaoEstadual(QStringLiteral("P240000048"), QStringLiteral("AL")), 1);
    // A rural number has 12 digits after the P.
    EXPECT_EQ(ConsisteInscricaoEstadual(QStringLiteral("P01100424300"), QStringLiteral("SP")), 1);
    EXPECT_EQ(ConsisteInscricaoEstadual(QStringLiteral("P0110042430021"), QStringLiteral("SP")), 1);
    EXPECT_EQ(ConsisteInscricaoEstadual(QStringLiteral("P"), QStringLiteral("SP")), 1);
}

// The last case ends in an Arabic-Indic digit, which must not be taken for an ASCII digit.
TEST(InscricaoEstadual, OtherCharactersAreInvalid)
{
    // Letters, other punctuation, tabs inside and digits of other scripts.
    for (const QString &numero : {QStringLiteral("24000004A8"), QStringLiteral("240000048X"), QStringLiteral("24,0000048"),
                                  QStringLiteral("24_0000048"), QStringLiteral("24\t0000048"), QStringLiteral("24000004\u0668")})
        EXPECT_EQ(ConsisteInscricaoEstadual(numero, QStringLiteral("AL")), 1) << numero.toStdString();
}

// ---- generated numbers -----------------------------------------------------------------------

using Numero = std::string;   // digits only, position 1 first
using Calculo = std::function<int(const Numero &)>;

// Positions are 1-based, as in the states' rules; n must be digits only.
int dig(const Numero &n, int pos) { return n[pos - 1] - '0'; }

// Inclusive ascending list: faixa(1, 8) gives 1..8, the eight positions a nine-digit number
// weighs.
std::vector<int> faixa(int de, int ate)
{
    std::vector<int> v;
    for (int i = de; i <= ate; ++i)
        v.push_back(i);
    return v;
}

// Inclusive descending list: desce(9, 2) gives 9..2, eight weights to pair with faixa(1, 8).
std::vector<int> desce(int de, int ate)
{
    std::vector<int> v;
    for (int i = de; i >= ate; --i)
        v.push_back(i);
    return v;
}

// The size check turns a form with a weight missing into a test failure.
int somaPonderada(const Numero &n, const std::vector<int> &posicoes, const std::vector<int> &pesos)
{
    EXPECT_EQ(posicoes.size(), pesos.size());
    int s = 0;
    for (std::size_t i = 0; i < posicoes.size(); ++i)
        s += dig(n, posicoes[i]) * pesos[i];
    return s;
}

// Leading zeros vanish, so the Amapá body "03017001" compares as 3017001.
long corpoComoNumero(const Numero &n, int ate) { return std::stol(n.substr(0, ate)); }

// r = S mod 11; 0 or 1 give 0, otherwise 11 - r.
Calculo m11(std::vector<int> posicoes, std::vector<int> pesos)
{
    // Worked example: S = 70 gives r = 4 and digit 7; S = 66 or 67 gives r = 0 or 1 and digit 0.
    return [=](const Numero &n) {
        const int r = somaPonderada(n, posicoes, pesos) % 11;
        return (r == 0 || r == 1) ? 0 : 11 - r;
    };
}

// 11 - r, less 10 above 9.
Calculo onzeMenos(std::vector<int> posicoes, std::vector<int> pesos)
{
    // Differs from m11 in the low remainders: r = 0 gives 11, so 1; r = 1 gives 10, so 0.
    return [=](const Numero &n) {
        int t = 11 - somaPonderada(n, posicoes, pesos) % 11;
        if (t > 9)
            t -= 10;
        return t;
    };
}

// The remainder itself is the digit, with 10 written as 0; used by both SP forms.
Calculo restoDireita(std::vector<int> posicoes, std::vector<int> pesos)
{
    return [=](const Numero &n) {
        const int r = somaPonderada(n, posicoes, pesos) % 11;
        return r == 10 ? 0 : r;
    };
}

// Roraima's rule: the weighted sum mod 9 is the digit, with no subtraction.
Calculo resto9(std::vector<int> posicoes, std::vector<int> pesos)
{
    return [=](const Numero &n) { return somaPonderada(n, posicoes, pesos) % 9; };
}

// Bahia: the selector digit (first for 8 digits, second for 9) picks modulus 10 or 11.
Calculo bahia(std::vector<int> posicoes, std::vector<int> pesos)
{
    // The selector is read from the number being completed. With a selector outside 6, 7 and 9 and
    // s = 23, r = 3 gives 7; with selector 6 and s = 23, r = 1 gives 0.
    return [=](const Numero &n) {
        const int seletor = n.size() == 8 ? dig(n, 1) : dig(n, 2);
        const int s = somaPonderada(n, posicoes, pesos);
        if (seletor == 6 || seletor == 7 || seletor == 9) {
            const int r = s % 11;
            return r <= 1 ? 0 : 11 - r;
        }
        const int r = s % 10;
        return r == 0 ? 0 : 10 - r;
    };
}

// Bodies 3000001-3017000 add 5 to the sum and write 0 when t = 11; bodies 3017001-3019022 add 9
// and write 1; any other body adds nothing and writes 0. t = 10 always gives 0.
int amapa(const Numero &n)
{
    const long b = corpoComoNumero(n, 8);
    int p = 0, d = 0;
    if (b >= 3000001 && b <= 3017000) {
        p = 5;
        d = 0;
    } else if (b >= 3017001 && b <= 3019022) {
        p = 9;
        d = 1;
    }
    const int t = 11 - (p + somaPonderada(n, faixa(1, 8), desce(9, 2))) % 11;
    if (t == 10)
        return 0;
    if (t == 11)
        return d;
    return t;
}

// Remainder 1 gives 1 only for bodies 10103105-10119997 and 0 elsewhere; the one body with both 0
// and 1 valid is handled apart by excecaoGoias.
int goias(const Numero &n)
{
    const int r = somaPonderada(n, faixa(1, 8), desce(9, 2)) % 11;
    if (r == 0)
        return 0;
    if (r == 1) {
        const long b = corpoComoNumero(n, 8);
        return (b >= 10103105 && b <= 10119997) ? 1 : 0;
    }
    return 11 - r;
}

// Minas Gerais, first digit: municipality, an inserted 0, then positions 4-11; products by 1, 2,
// 1, 2 ...; the figures of the products added; the distance up to the next ten.
int minasPrimeiro(const Numero &n)
{
    // Three digits, "0", then eight digits give a 12-figure working number, weighed 1, 2, 1, 2
    // from the left. A product of 14 adds 1 + 4 = 5; a total of 37 gives digit 3.
    const Numero trabalho = n.substr(0, 3) + "0" + n.substr(3, 8);
    int soma = 0;
    for (std::size_t i = 0; i < trabalho.size(); ++i) {
        const int p = (trabalho[i] - '0') * ((i % 2) ? 2 : 1);
        soma += p % 10 + p / 10;
    }
    return soma % 10 == 0 ? 0 : 10 - soma % 10;
}

// All texts of one list must share a length, since a wrong text is built to the length of the
// first.
struct Fixo {
    int posicao;
    std::vector<std::string> aceitos;   // texts allowed from that position on
};

// The digit's 1-based position and the rule that computes it from the whole number so far.
struct Verificador {
    int posicao;
    Calculo calculo;
};

// Check digits are computed in list order and each reads digits already written, so BA puts 8
// before 7 and AC and DF put 12 before 13.
struct Forma {
    std::string uf;
    int tamanho;
    bool rural;   // written with a leading P
    std::vector<Fixo> fixos;
    std::vector<Verificador> digitos;   // in the order they are computed
};

// Zero-padded to two figures: prefixos(5, 7) gives "05", "06", "07".
std::vector<std::string> prefixos(int de, int ate)
{
    std::vector<std::string> v;
    for (int p = de; p <= ate; ++p)
        v.push_back((p < 10 ? "0" : "") + std::to_string(p));
    return v;
}

// Plain concatenation; duplicates are kept.
std::vector<std::string> uniao(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The common nine-digit form: a single check digit at 9 by m11 over positions 1-8, weights 9..2.
Forma nove(const std::string &uf, std::vector<Fixo> fixos = {})
{
    return {uf, 9, false, std::move(fixos), {{9, m11(faixa(1, 8), desce(9, 2))}}};
}

const std::vector<Forma> &formas()
{
    // Some UFs have several forms (BA 8 and 9 digits, PE 9 and 14, SP plain and rural, among
    // others). The SP rural form fixes its first digit at 0 and computes only the digit at 9, and
    // is written with its P in front.
    static const std::vector<Forma> f = {
        {"AC", 13, false, {{1, {"01"}}},
         {{12, m11(faixa(1, 11), {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})},
          {13, m11(faixa(1, 12), {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})}}},
        nove("AL", {{1, {"24"}}, {3, {"0", "3", "5", "7", "8"}}}),
        {"AP", 9, false, {{1, {"03"}}}, {{9, amapa}}},
        nove("AM"),
        {"BA", 8, false, {}, {{8, bahia(faixa(1, 6), desce(7, 2))}, {7, bahia({1, 2, 3, 4, 5, 6, 8}, desce(8, 2))}}},
        {"BA", 9, false, {}, {{9, bahia(faixa(1, 7), desce(8, 2))}, {8, bahia({1, 2, 3, 4, 5, 6, 7, 9}, desce(9, 2))}}},
        nove("CE"),
        {"DF", 13, false, {{1, {"07", "08"}}},
         {{12, m11(faixa(1, 11), {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})},
          {13, m11(faixa(1, 12), {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})}}},
        nove("ES"),
        {"GO", 9, false, {{1, uniao({"10", "11", "15"}, prefixos(20, 29))}}, {{9, goias}}},
        nove("MA", {{1, {"12"}}}),
        nove("MT"),
        {"MT", 11, false, {}, {{11, m11(faixa(1, 10), {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})}}},
        nove("MS", {{1, {"28", "50"}}}),
        {"MG", 13, false, {},
         {{12, minasPrimeiro}, {13, m11(faixa(1, 12), {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})}}},
        nove("PA", {{1, uniao({"15"}, prefixos(75, 79))}}),
        nove("PB"),
        {"PR", 10, false, {},
         {{9, m11(faixa(1, 8), {3, 2, 7, 6, 5, 4, 3, 2})}, {10, m11(faixa(1, 9), {4, 3, 2, 7, 6, 5, 4, 3, 2})}}},
        {"PE", 9, false, {}, {{8, m11(faixa(1, 7), desce(8, 2))}, {9, m11(faixa(1, 8), desce(9, 2))}}},
        {"PE", 14, false, {}, {{14, onzeMenos(faixa(1, 13), {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2})}}},
        nove("PI"),
        {"RJ", 8, false, {}, {{8, m11(faixa(1, 7), {2, 7, 6, 5, 4, 3, 2})}}},
        nove("RN", {{1, {"20"}}}),
        {"RN", 10, false, {{1, {"20"}}}, {{10, m11(faixa(1, 9), desce(10, 2))}}},
        {"RS", 10, false, {}, {{10, m11(faixa(1, 9), {2, 9, 8, 7, 6, 5, 4, 3, 2})}}},
        {"RO", 9, false, {}, {{9, onzeMenos(faixa(4, 8), {6, 5, 4, 3, 2})}}},
        {"RO", 14, false, {}, {{14, onzeMenos(faixa(1, 13), {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})}}},
        {"RR", 9, false, {{1, {"24"}}}, {{9, resto9(faixa(1, 8), faixa(1, 8))}}},
        nove("SC"),
        {"SP", 12, false, {},
         {{9, restoDireita(faixa(1, 8), {1, 3, 4, 5, 6, 7, 8, 10})},
          {12, restoDireita(faixa(1, 11), {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2})}}},
        {"SP", 12, true, {{1, {"0"}}}, {{9, restoDireita(faixa(1, 8), {1, 3, 4, 5, 6, 7, 8, 10})}}},
        nove("SE"),
        nove("TO"),
        {"TO", 11, false, {{3, {"01", "02", "03", "99"}}},
         {{11, m11({1, 2, 5, 6, 7, 8, 9, 10}, desce(9, 2))}}},
    };
    return f;
}

// Every length any form of the UF takes, rural included: BA gives {8, 9}, RN {9, 10}.
std::set<int> tamanhosAceitos(const std::string &uf)
{
    std::set<int> t;
    for (const Forma &f : formas())
        if (f.uf == uf)
            t.insert(f.tamanho);
    return t;
}

// Rural forms get their leading P only when written for the checker; the digit string itself never
// holds it.
QString escrito(const Forma &f, const Numero &n) { return QString::fromStdString((f.rural ? "P" : "") + n); }

// Seeded Mersenne Twister, so each test draws the same numbers on every run and a failure can be
// reproduced.
class Gerador
{
public:
    explicit Gerador(unsigned semente) : m_gen(semente) {}

    // Uniform in [0, n - 1]; n must be at least 1.
    int ate(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_gen); }
    char digito() { return char('0' + ate(10)); }

    // Random digits, the fixed positions taken from their lists (or, with `errado`, one fixed
    // position given a text outside its list), then the check digits computed in order.
    Numero numero(const Forma &f, int fixoErrado = -1)
    {
        // Random digits fill every position first; fixed texts then overwrite theirs without
        // changing the length, and completa finally overwrites the check positions.
        Numero n;
        for (int i = 0; i < f.tamanho; ++i)
            n += digito();
        for (std::size_t k = 0; k < f.fixos.size(); ++k) {
            const Fixo &fx = f.fixos[k];
            std::string texto;
            if (int(k) == fixoErrado) {
                do {
                    texto.clear();
                    for (std::size_t i = 0; i < fx.aceitos.front().size(); ++i)
                        texto += digito();
                } while (std::find(fx.aceitos.begin(), fx.aceitos.end(), texto) != fx.aceitos.end());
            } else {
                texto = fx.aceitos[ate(int(fx.aceitos.size()))];
            }
            n.replace(fx.posicao - 1, texto.size(), texto);
        }
        completa(f, n);
        return n;
    }

    // Static so that conferePorFaixa can complete bodies it built itself with no generator.
    static void completa(const Forma &f, Numero &n)
    {
        for (const Verificador &v : f.digitos)
            n[v.posicao - 1] = char('0' + v.calculo(n));
    }

    // After each character but the last, a one-in-three draw inserts one of four separators, so
    // the separated text stays reproducible from the seed.
    QString comSeparadores(const QString &s)
    {
        static const char seps[] = {'.', '-', '/', ' '};
        QString out;
        for (int i = 0; i < s.size(); ++i) {
            out += s[i];
            if (i + 1 < s.size() && ate(3) == 0)
                out += QLatin1Char(seps[ate(4)]);
        }
        return out;
    }

private:
    std::mt19937 m_gen;
};

// For this one GO body both 0 and 1 are valid last digits, so changing the check digit between
// them does not make it invalid.
bool excecaoGoias(const Forma &f, const Numero &n) { return f.uf == "GO" && n.substr(0, 8) == "11094402"; }

TEST(InscricaoEstadual, GeneratedFormsCoverAllUfs)
{
    std::set<std::string> ufs;
    for (const Forma &f : formas())
        ufs.insert(f.uf);
    EXPECT_EQ(ufs.size(), 27u);
    for (const char *uf : todasUfs)
        EXPECT_TRUE(ufs.count(uf)) << uf;
}

// For each form, 300 numbers must pass bare and with separators, and every other digit at each
// check position must fail; numbers with the GO exception body are skipped, since two last digits
// pass there.
TEST(InscricaoEstadual, GeneratedValidNumbersPassAndEveryChangedCheckDigitFails)
{
    Gerador g(20240611u);
    for (const Forma &f : formas()) {
        const QString uf = QString::fromStdString(f.uf);
        for (int k = 0; k < 300; ++k) {
            const Numero n = g.numero(f);
            if (excecaoGoias(f, n))
                continue;
            const QString texto = escrito(f, n);
            ASSERT_EQ(ConsisteInscricaoEstadual(texto, uf), 0) << f.uf << " " << n;
            EXPECT_EQ(ConsisteInscricaoEstadual(g.comSeparadores(texto), uf), 0) << f.uf << " " << n;
            for (const Verificador &v : f.digitos) {
                for (char c = '0'; c <= '9'; ++c) {
                    if (c == n[v.posicao - 1])
                        continue;
                    Numero outro = n;
                    outro[v.posicao - 1] = c;
                    EXPECT_EQ(ConsisteInscricaoEstadual(escrito(f, outro), uf), 1)
                        << f.uf << " " << outro << " (from " << n << ")";
                }
            }
        }
    }
}

// Only one fixed position is wrong per number and the check digits are recomputed afterwards, so
// the failure comes from the prefix or type rule alone.
TEST(InscricaoEstadual, GeneratedNumbersOutsideTheirPrefixOrTypeFail)
{
    Gerador g(77u);
    for (const Forma &f : formas()) {
        for (std::size_t k = 0; k < f.fixos.size(); ++k) {
            for (int i = 0; i < 100; ++i) {
                const Numero n = g.numero(f, int(k));
                EXPECT_EQ(ConsisteInscricaoEstadual(escrito(f, n), QString::fromStdString(f.uf)), 1)
                    << f.uf << " " << n << " (check digits right, position " << f.fixos[k].posicao << " not allowed)";
            }
        }
    }
}

// A digit appended, the last removed, or a digit put in front; a result of a length another form
// of the same UF accepts is skipped, as a nine-digit RN number plus a digit is ten long.
TEST(InscricaoEstadual, GeneratedNumbersOfAnotherLengthFail)
{
    Gerador g(5u);
    for (const Forma &f : formas()) {
        const std::set<int> aceitos = tamanhosAceitos(f.uf);
        for (int i = 0; i < 50; ++i) {
            const Numero n = g.numero(f);
            for (const Numero &outro : {n + g.digito(), n.substr(0, n.size() - 1), std::string(1, g.digito()) + n}) {
                if (aceitos.count(int(outro.size())))
                    continue;
                EXPECT_EQ(ConsisteInscricaoEstadual(escrito(f, outro), QString::fromStdString(f.uf)), 1)
                    << f.uf << " " << outro;
            }
        }
    }
}

// ---- the special cases, over whole ranges ----------------------------------------------------

const Forma &forma(const std::string &uf, int tamanho)
{
    // Rural forms are passed over; an unknown UF or length throws so that a mistyped call cannot
    // pass unnoticed.
    for (const Forma &f : formas())
        if (f.uf == uf && f.tamanho == tamanho && !f.rural)
            return f;
    throw std::logic_error("no such form");
}

// Every body of [de, ate] (8 digits) completed by the generator's rule answers 0, and every other
// last digit answers 1.
void conferePorFaixa(const std::string &uf, long de, long ate, long passo = 1)
{
    // Only UFs with a non-rural nine-digit form can be checked this way. The body is zero-padded
    // to eight figures plus a placeholder: 3000000 becomes "030000000" before completa writes
    // position 9.
    const Forma &f = forma(uf, 9);
    for (long b = de; b <= ate; b += passo) {
        Numero n = std::to_string(b);
        n = std::string(8 - n.size(), '0') + n + "0";
        Gerador::completa(f, n);
        for (char c = '0'; c <= '9'; ++c) {
            Numero outro = n;
            outro[8] = c;
            // The GO exception body accepts 0 and 1; every other body accepts only the computed
            // digit.
            const bool aceito = excecaoGoias(f, outro) ? (c == '0' || c == '1') : c == n[8];
            const int esperado = aceito ? 0 : 1;
            // ASSERT stops at the first wrong answer, since a range runs to thousands of bodies of
            // ten cases each.
            ASSERT_EQ(ConsisteInscricaoEstadual(QString::fromStdString(outro), QString::fromStdString(uf)), esperado)
                << uf << " " << outro;
        }
    }
}

TEST(InscricaoEstadual, GoiasRemainderOneRangeAndException)
{
    conferePorFaixa("GO", 10103000, 10120100);   // the r = 1 range and a margin either side
    conferePorFaixa("GO", 11094300, 11094500);   // the single exception in its neighbourhood
    // A sample of the 20-29 prefixes, stepping 9973 bodies at a time.
    conferePorFaixa("GO", 20000000, 29999999, 9973);
}

TEST(InscricaoEstadual, AmapaRanges)
{
    // From 3000000 up: the body below range 1, range 1 up to 3017000, range 2 from 3017001 to
    // 3019022, and the bodies above with no addend.
    conferePorFaixa("AP", 3000000, 3020000);    // the body below range 1, ranges 1 and 2, range 3
    conferePorFaixa("AP", 3020000, 3999999, 997);
}

TEST(InscricaoEstadual, BahiaSelectorIsTheSecondDigitOfNineDigitNumbers)
{
    const Forma &f = forma("BA", 9);
    // First digit of every kind against second digit of every kind.
    for (char primeiro = '0'; primeiro <= '9'; ++primeiro) {
        for (char segundo = '0'; segundo <= '9'; ++segundo) {
            // Two chosen digits, five fixed ones and "00", where completa writes 9 and then 8.
            // Every pair must pass, which the generator's selector, the second digit for
            // nine-digit numbers, assures only if the checker reads the same digit.
            Numero n = std::string{primeiro, segundo} + "3456700";
            Gerador::completa(f, n);
            EXPECT_EQ(ConsisteInscricaoEstadual(QString::fromStdString(n), QStringLiteral("BA")), 0) << n;
        }
    }
}

}   // namespace
