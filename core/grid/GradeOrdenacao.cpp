// Sorting the grid's rows by a column, and the rules a click on a title sorts by.

#include "core/grid/Grade.h"
#include "core/grid/GradeModelo.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <numeric>

namespace zq {

using namespace grade;

namespace {

// A date as the grid shows it, DD/MM/YYYY with an optional time, as a number that sorts in
// time order; false for any other text. Read as a plain date and time: no local time is built, so a
// day whose midnight a time zone skips (the start of daylight saving) sorts among the others.
bool valorData(const QString &t, double *valor)
{
    if (t.size() != 10 && t.size() != 19)
        return false;
    const QDate dia = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
    const QTime hora = t.size() == 10                    ? QTime(0, 0)
                       : t.at(10) == QLatin1Char(' ') ? QTime::fromString(t.mid(11), QStringLiteral("HH:mm:ss"))
                                                      : QTime();
    if (!dia.isValid() || !hora.isValid())
        return false;
    *valor = (dia.year() * 10000.0 + dia.month() * 100 + dia.day()) * 1000000.0 + hora.hour() * 10000 + hora.minute() * 100
             + hora.second();
    return true;
}

}   // namespace

// --- Sorting -------------------------------------------------------------------------------

void Grade::ordena(int coluna, OrdemGrade ordem)
{
    if (coluna < 0 || coluna >= cols())
        foraDaGrade();
    if (ordem <= OrdemNenhuma || ordem > OrdemTextoExatoDesc)
        return;
    auto &v = m_modelo->linhas;
    const int inicio = m_fixedRows;
    const int n = int(v.size()) - inicio;
    if (n < 2)
        return;

    const bool desc = (ordem % 2) == 0;
    std::vector<int> ordemLinhas(static_cast<size_t>(n));
    std::iota(ordemLinhas.begin(), ordemLinhas.end(), 0);
    auto texto = [&](int i) -> const QString & { return v[size_t(inicio + i)][size_t(coluna)].texto; };

    if (ordem == OrdemNumericaAsc || ordem == OrdemNumericaDesc
        || ordem == OrdemGenericaAsc || ordem == OrdemGenericaDesc) {
        const bool generica = ordem <= OrdemGenericaDesc;
        std::vector<double> valor(static_cast<size_t>(n));
        // The kind of each text: 0 a number, 1 a date (generic order only), 2 any other text.
        std::vector<char> tipo(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            bool ok = false;
            valor[size_t(i)] = valorNumerico(texto(i), &ok);
            tipo[size_t(i)] = ok ? 0 : (generica && valorData(texto(i), &valor[size_t(i)])) ? 1 : 2;
        }
        // Ascending comparison; the generic order puts numbers before dates, dates (in time order)
        // before other texts.
        auto menor = [&](int a, int b) {
            if (generica) {
                const char ta = tipo[size_t(a)], tb = tipo[size_t(b)];
                if (ta != tb)
                    return ta < tb;
                if (ta == 2)
                    return QString::compare(texto(a), texto(b), Qt::CaseInsensitive) < 0;
            }
            return valor[size_t(a)] < valor[size_t(b)];
        };
        if (desc)
            std::stable_sort(ordemLinhas.begin(), ordemLinhas.end(), [&](int a, int b) { return menor(b, a); });
        else
            std::stable_sort(ordemLinhas.begin(), ordemLinhas.end(), menor);
    } else {
        const Qt::CaseSensitivity cs = ordem >= OrdemTextoExatoAsc ? Qt::CaseSensitive : Qt::CaseInsensitive;
        auto cmp = [&](int a, int b) { return QString::compare(texto(a), texto(b), cs); };
        if (desc)
            std::stable_sort(ordemLinhas.begin(), ordemLinhas.end(), [&](int a, int b) { return cmp(a, b) > 0; });
        else
            std::stable_sort(ordemLinhas.begin(), ordemLinhas.end(), [&](int a, int b) { return cmp(a, b) < 0; });
    }

    std::vector<Linha> ordenadas;
    ordenadas.reserve(size_t(n));
    for (int i : ordemLinhas)
        ordenadas.push_back(std::move(v[size_t(inicio + i)]));
    std::move(ordenadas.begin(), ordenadas.end(), v.begin() + inicio);
    m_modelo->conteudoMudou = true;
    agenda();
}

void Grade::defineOrdenacao(int coluna, OrdemGrade comDirecaoDesligada, OrdemGrade comDirecaoLigada,
                            int colunaChave)
{
    if (coluna < 0)
        foraDaGrade();
    if (size_t(coluna) >= m_regras.size())
        m_regras.resize(size_t(coluna) + 1);
    m_regras[size_t(coluna)] = {comDirecaoDesligada, comDirecaoLigada, colunaChave};
}

void Grade::defineOrdenacaoColunas(int primeira, int ultima, OrdemGrade comDirecaoDesligada,
                                   OrdemGrade comDirecaoLigada)
{
    for (int c = primeira; c <= ultima; ++c)
        defineOrdenacao(c, comDirecaoDesligada, comDirecaoLigada);
}

void Grade::limpaOrdenacao() { m_regras.clear(); }

void Grade::setDirecaoOrdenacao(DirecaoOrdenacao *direcao) { m_direcao = direcao; }

DirecaoOrdenacao &Grade::direcaoOrdenacao() { return m_direcao ? *m_direcao : m_direcaoPropria; }

}   // namespace zq
