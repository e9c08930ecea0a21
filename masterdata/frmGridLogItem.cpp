/*
 * Builds a search dialog over log rows with four shown columns, each formatted from a named
 * recordset field, and two hidden columns holding the raw date and time. The shown date and time
 * sort through those raw values instead of their formatted text. The query is the shared
 * SQLConsulta with a newest-first order appended, and ajustaLarguras widens the last shown column
 * when the first four fall short of LarguraMinima.
 */
#include "masterdata/frmGridLogItem.h"

#include "core/db/Conversoes.h"
#include "core/forms/EstadoTelas.h"
#include "masterdata/HistoricoLog.h"
#include "platform/Dao.h"

namespace zq {

frmGridLogItem::frmGridLogItem(QWidget *parent) : DialogoBusca(parent)
{
    ui.setupUi(this);
    setWindowTitle(telas().TituloConsulta);
    registraAtivacao(false);

    // Each column reads its named field as text and passes it through a formatter; the name is
    // turned into a QString once, when the column is built, not for every row.
    const auto texto = [](const char *nome, std::function<QString(const QString &)> forma) {
        return [n = QString::fromLatin1(nome), forma](const dao::Recordset &rs) { return forma(rs.text(n)); };
    };
    const auto semBrancos = [](const QString &s) { return SemBrancosFinais(s); };
    MolduraBusca m;
    m.formato = QStringLiteral("<Data|<Hora|<Operação|<Matrícula");
    m.colunas = {
        ColunaBusca::calculada(texto("ALOGI_DATA", DataLog)).comAmostra(QStringLiteral(" 99/99/9999 ")),
        ColunaBusca::calculada(texto("ALOGI_HORA", HoraLog)).comAmostra(QStringLiteral(" 99:99:99 ")),
        ColunaBusca::calculada(texto("ALOGI_Operacao", semBrancos)).comAmostra(QStringLiteral(" W ")),
        ColunaBusca::calculada(texto("ALOGI_Matricula", semBrancos)),
        ColunaBusca::oculta(texto("ALOGI_DATA", [](const QString &s) { return s; })),
        ColunaBusca::oculta(texto("ALOGI_HORA", [](const QString &s) { return s; })),
    };
    m.posicao = PosicaoBusca::Oitavo;
    m.preenchimento = PreenchimentoBusca::NaPrimeiraEntrada;
    m.fechaComEnter = true;
    montaMoldura(m);

    Grade &g = grade();
    // Clicking the date header sorts by hidden column 4, the raw ALOGI_DATA, and the time header
    // by column 5, so sort order does not depend on the shown format.
    g.defineOrdenacao(0, OrdemNumericaAsc, OrdemNumericaDesc, 4);
    g.defineOrdenacao(1, OrdemNumericaAsc, OrdemNumericaDesc, 5);
    g.defineOrdenacaoColunas(2, 3, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
}

// The order by positions 1 and 2 only gives newest first if the SELECT in SQLConsulta starts with
// the date and then the time.
QString frmGridLogItem::consulta() { return telas().SQLConsulta + QStringLiteral(" ORDER BY 1 DESC, 2 DESC "); }

void frmGridLogItem::ajustaLarguras()
{
    Grade &g = grade();
    // Example: widths 1500, 1200 and 600 add up to 3300; with column 3 at 2000 the total is 5300,
    // below 7600, so column 3 becomes 4300.
    const int primeiras = g.colWidth(0) + g.colWidth(1) + g.colWidth(2);
    if (primeiras + g.colWidth(3) < LarguraMinima)
        g.setColWidth(3, LarguraMinima - primeiras);
}

}   // namespace zq
