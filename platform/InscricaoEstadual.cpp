#include "platform/InscricaoEstadual.h"

#include <array>
#include <vector>

namespace zq {

namespace {

// The digits of a registration, position 1 first.
using Digitos = std::vector<int>;
using Pesos = std::vector<int>;

// The weights de, de-1, ..., ate (for example 9 ... 2).
Pesos decrescentes(int de, int ate)
{
    Pesos p;
    for (int w = de; w >= ate; --w)
        p.push_back(w);
    return p;
}

// Sum of the digits from position `primeira` on, each times its weight, leftmost weight first.
int soma(const Digitos &d, int primeira, const Pesos &pesos)
{
    int s = 0;
    for (std::size_t i = 0; i < pesos.size(); ++i)
        s += d[primeira - 1 + i] * pesos[i];
    return s;
}

// The usual modulus-11 digit: 11 - r, a remainder of 0 or 1 giving 0.
int modulo11(int s)
{
    const int r = s % 11;
    return r < 2 ? 0 : 11 - r;
}

// 11 - r, less 10 when above 9: a remainder of 1 gives 0 and a remainder of 0 gives 1.
int onzeMenosResto(int s)
{
    const int t = 11 - s % 11;
    return t > 9 ? t - 10 : t;
}

// Modulus 10: 10 - r, a remainder of 0 giving 0.
int modulo10(int s)
{
    const int r = s % 10;
    return r == 0 ? 0 : 10 - r;
}

// Positions de..ate read as one number.
int numero(const Digitos &d, int de, int ate)
{
    int n = 0;
    for (int i = de; i <= ate; ++i)
        n = n * 10 + d[i - 1];
    return n;
}

int posicao(const Digitos &d, int p) { return d[p - 1]; }

bool prefixoEntre(const Digitos &d, std::initializer_list<int> aceitos)
{
    const int p = numero(d, 1, 2);
    for (int a : aceitos)
        if (p == a)
            return true;
    return false;
}

// The last digit is the modulus-11 digit of all the others, weighted from the length down to 2.
bool ultimoModulo11(const Digitos &d)
{
    const int n = int(d.size());
    return posicao(d, n) == modulo11(soma(d, 1, decrescentes(n, 2)));
}

// Two digits at 12 and 13 over the whole number before each.
bool doisDigitosTreze(const Digitos &d)
{
    return posicao(d, 12) == modulo11(soma(d, 1, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}))
           && posicao(d, 13) == modulo11(soma(d, 1, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
}

bool confereAC(const Digitos &d, bool) { return prefixoEntre(d, {1}) && doisDigitosTreze(d); }

bool confereDF(const Digitos &d, bool) { return prefixoEntre(d, {7, 8}) && doisDigitosTreze(d); }

bool confereAL(const Digitos &d, bool)
{
    const int tipo = posicao(d, 3);
    const bool tipoAceito = tipo == 0 || tipo == 3 || tipo == 5 || tipo == 7 || tipo == 8;
    return prefixoEntre(d, {24}) && tipoAceito && ultimoModulo11(d);
}

bool confereAP(const Digitos &d, bool)
{
    if (!prefixoEntre(d, {3}))
        return false;
    const int base = numero(d, 1, 8);
    int p = 0;
    int seOnze = 0;
    if (base >= 3000001 && base <= 3017000) {
        p = 5;
    } else if (base >= 3017001 && base <= 3019022) {
        p = 9;
        seOnze = 1;
    }
    const int t = 11 - (p + soma(d, 1, decrescentes(9, 2))) % 11;
    const int dv = t == 10 ? 0 : (t == 11 ? seOnze : t);
    return posicao(d, 9) == dv;
}

bool confereSemPrefixo(const Digitos &d, bool) { return ultimoModulo11(d); }

bool confereBA(const Digitos &d, bool)
{
    const int n = int(d.size());
    const int seletor = n == 8 ? posicao(d, 1) : posicao(d, 2);
    const bool onze = seletor == 6 || seletor == 7 || seletor == 9;
    auto digito = [onze](int s) { return onze ? modulo11(s) : modulo10(s); };
    // The last digit first, from the body alone; then the one before it, from the body and
    // the last digit.
    Digitos corpo(d.begin(), d.end() - 2);
    const int ultimo = digito(soma(corpo, 1, decrescentes(n - 1, 2)));
    corpo.push_back(ultimo);
    const int penultimo = digito(soma(corpo, 1, decrescentes(n, 2)));
    return posicao(d, n) == ultimo && posicao(d, n - 1) == penultimo;
}

bool confereGO(const Digitos &d, bool)
{
    if (!prefixoEntre(d, {10, 11, 15, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}))
        return false;
    const int base = numero(d, 1, 8);
    if (base == 11094402)
        return posicao(d, 9) == 0 || posicao(d, 9) == 1;
    const int r = soma(d, 1, decrescentes(9, 2)) % 11;
    int dv = 11 - r;
    if (r == 0)
        dv = 0;
    else if (r == 1)
        dv = (base >= 10103105 && base <= 10119997) ? 1 : 0;
    return posicao(d, 9) == dv;
}

bool confereMA(const Digitos &d, bool) { return prefixoEntre(d, {12}) && ultimoModulo11(d); }

bool confereMT(const Digitos &d, bool)
{
    if (d.size() == 11)
        return posicao(d, 11) == modulo11(soma(d, 1, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return ultimoModulo11(d);
}

bool confereMS(const Digitos &d, bool) { return prefixoEntre(d, {28, 50}) && ultimoModulo11(d); }

bool confereMG(const Digitos &d, bool)
{
    // First digit: municipality, a 0, the rest up to the order; products by 1 and 2 in turn,
    // their figures added, the distance to the next ten.
    Digitos trabalho(d.begin(), d.begin() + 3);
    trabalho.push_back(0);
    trabalho.insert(trabalho.end(), d.begin() + 3, d.begin() + 11);
    int algarismos = 0;
    for (std::size_t i = 0; i < trabalho.size(); ++i) {
        const int produto = trabalho[i] * (i % 2 == 0 ? 1 : 2);
        algarismos += produto / 10 + produto % 10;
    }
    const int primeiro = (10 - algarismos % 10) % 10;
    const int segundo = modulo11(soma(d, 1, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return posicao(d, 12) == primeiro && posicao(d, 13) == segundo;
}

bool conferePA(const Digitos &d, bool) { return prefixoEntre(d, {15, 75, 76, 77, 78, 79}) && ultimoModulo11(d); }

bool conferePR(const Digitos &d, bool)
{
    return posicao(d, 9) == modulo11(soma(d, 1, {3, 2, 7, 6, 5, 4, 3, 2}))
           && posicao(d, 10) == modulo11(soma(d, 1, {4, 3, 2, 7, 6, 5, 4, 3, 2}));
}

bool conferePE(const Digitos &d, bool)
{
    if (d.size() == 14)
        return posicao(d, 14) == onzeMenosResto(soma(d, 1, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}));
    return posicao(d, 8) == modulo11(soma(d, 1, decrescentes(8, 2))) && ultimoModulo11(d);
}

bool confereRJ(const Digitos &d, bool) { return posicao(d, 8) == modulo11(soma(d, 1, {2, 7, 6, 5, 4, 3, 2})); }

bool confereRN(const Digitos &d, bool) { return prefixoEntre(d, {20}) && ultimoModulo11(d); }

bool confereRS(const Digitos &d, bool)
{
    return posicao(d, 10) == modulo11(soma(d, 1, {2, 9, 8, 7, 6, 5, 4, 3, 2}));
}

bool confereRO(const Digitos &d, bool)
{
    if (d.size() == 14)
        return posicao(d, 14) == onzeMenosResto(soma(d, 1, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    // Old form: the municipality (positions 1-3) takes no part.
    return posicao(d, 9) == onzeMenosResto(soma(d, 4, {6, 5, 4, 3, 2}));
}

bool confereRR(const Digitos &d, bool)
{
    return prefixoEntre(d, {24}) && posicao(d, 9) == soma(d, 1, {1, 2, 3, 4, 5, 6, 7, 8}) % 9;
}

bool confereSP(const Digitos &d, bool rural)
{
    // Both forms keep the last figure of the remainder itself (10 gives 0).
    auto digito = [](int s) { return s % 11 % 10; };
    const bool primeiro = posicao(d, 9) == digito(soma(d, 1, {1, 3, 4, 5, 6, 7, 8, 10}));
    if (rural)
        return posicao(d, 1) == 0 && primeiro;   // positions 10-12 carry no check
    return primeiro && posicao(d, 12) == digito(soma(d, 1, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
}

bool confereTO(const Digitos &d, bool)
{
    if (d.size() == 9)
        return ultimoModulo11(d);
    const int tipo = numero(d, 3, 4);
    if (tipo != 1 && tipo != 2 && tipo != 3 && tipo != 99)
        return false;
    // The type code stays out of the sum.
    Digitos corpo{d[0], d[1]};
    corpo.insert(corpo.end(), d.begin() + 4, d.begin() + 10);
    return posicao(d, 11) == modulo11(soma(corpo, 1, decrescentes(9, 2)));
}

struct Regra {
    const char *uf;
    std::array<int, 2> tamanhos;   // 0: no second length
    bool (*confere)(const Digitos &, bool rural);
};

const std::array<Regra, 27> regras{{
    {"AC", {13, 0}, confereAC},
    {"AL", {9, 0}, confereAL},
    {"AP", {9, 0}, confereAP},
    {"AM", {9, 0}, confereSemPrefixo},
    {"BA", {8, 9}, confereBA},
    {"CE", {9, 0}, confereSemPrefixo},
    {"DF", {13, 0}, confereDF},
    {"ES", {9, 0}, confereSemPrefixo},
    {"GO", {9, 0}, confereGO},
    {"MA", {9, 0}, confereMA},
    {"MT", {9, 11}, confereMT},
    {"MS", {9, 0}, confereMS},
    {"MG", {13, 0}, confereMG},
    {"PA", {9, 0}, conferePA},
    {"PB", {9, 0}, confereSemPrefixo},
    {"PR", {10, 0}, conferePR},
    {"PE", {9, 14}, conferePE},
    {"PI", {9, 0}, confereSemPrefixo},
    {"RJ", {8, 0}, confereRJ},
    {"RN", {9, 10}, confereRN},
    {"RS", {10, 0}, confereRS},
    {"RO", {9, 14}, confereRO},
    {"RR", {9, 0}, confereRR},
    {"SC", {9, 0}, confereSemPrefixo},
    {"SP", {12, 0}, confereSP},
    {"SE", {9, 0}, confereSemPrefixo},
    {"TO", {9, 11}, confereTO},
}};

const Regra *regraDe(const QString &uf)
{
    const QString u = uf.trimmed().toUpper();
    for (const Regra &r : regras)
        if (u == QLatin1String(r.uf))
            return &r;
    return nullptr;
}

}   // namespace

int ConsisteInscricaoEstadual(const QString &inscricao, const QString &uf)
{
    const Regra *regra = regraDe(uf);
    if (!regra)
        return InscricaoIndecidivel;

    const QString texto = inscricao.trimmed();
    if (texto.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0)
        return InscricaoValida;

    // Separators go; a leading P marks São Paulo's rural producer; anything else is refused.
    const bool sp = QLatin1String(regra->uf) == QLatin1String("SP");
    bool rural = false;
    Digitos d;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d.push_back(c.unicode() - '0');
        else if (c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char(' '))
            continue;
        else if (i == 0 && sp && (c == QLatin1Char('P') || c == QLatin1Char('p')))
            rural = true;
        else
            return InscricaoInvalida;
    }

    const int n = int(d.size());
    if (n == 0 || (n != regra->tamanhos[0] && n != regra->tamanhos[1]))
        return InscricaoInvalida;
    return regra->confere(d, rural) ? InscricaoValida : InscricaoInvalida;
}

}   // namespace zq
