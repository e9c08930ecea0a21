/*
 * Builds a search dialog over audit rows: eight shown columns, most of them a named field with
 * trailing blanks removed, and two hidden sort keys, one built from the update stamp and one
 * holding the raw registration date. The query is SQLConsulta ordered by its first column
 * descending. The width rule lets the "Razão Social" column take whatever grid width the other
 * seven columns leave.
 */
#include "masterdata/frmGridLogSUP.h"

#include "core/db/Conversoes.h"
#include "core/forms/EstadoTelas.h"
#include "masterdata/HistoricoLog.h"
#include "platform/Dao.h"

namespace zq {

namespace {

// Besides "Razão Social" and the grid's border.
constexpr int MargemGrade = 400;

}   // namespace

frmGridLogSUP::frmGridLogSUP(QWidget *parent) : DialogoBusca(parent)
{
    ui.setupUi(this);
    setWindowTitle(telas().TituloConsulta);
    registraAtivacao(false);
    remontaNaAtivacao();

    // The company code and the registration date pass 4 as alinhamento; every other trimmed column
    // uses the default 1.
    const auto aparado = [](const char *nome, int alinhamento = 1) {
        return ColunaBusca::calculada(
            [n = QString::fromLatin1(nome)](const dao::Recordset &rs) { return SemBrancosFinais(rs.text(n)); }, alinhamento);
    };
    // The stamp shown, and its hidden sort key "yyyyMMddHHmm", from its own date and time.
    const auto dataAtu = [](bool chave) {
        return [chave](const dao::Recordset &rs) {
            const QDateTime dh = DataHoraLida(rs.value(QStringLiteral("DataAtu")));
            if (!chave)
                return TextoDataHoraBarras(dh);
            // Year first, so text order equals time order; a stamp without a valid date gets an
            // empty key instead of a malformed one.
            return dh.date().isValid() ? dh.date().toString(QStringLiteral("yyyyMMdd")) + dh.time().toString(QStringLiteral("HHmm"))
                                       : QString();
        };
    };
    MolduraBusca m;
    m.formato = QStringLiteral("<Data|<Operação|<Dado Original|<Novo|^Empresa|<Razão Social|^Cadastro|<Matrícula");
    m.colunas = {
        ColunaBusca::calculada(dataAtu(false)),
        aparado("Operacao"),
        aparado("ValorAnt"),
        aparado("ValorPos"),
        aparado("CodigoEmp", 4),
        aparado("RazaoSocial"),
        ColunaBusca::calculada([](const dao::Recordset &rs) { return DataLog(rs.text(QStringLiteral("DataCadastro"))); }, 4),
        aparado("Usuario"),
        ColunaBusca::oculta(dataAtu(true)),
        ColunaBusca::oculta([](const dao::Recordset &rs) { return rs.text(QStringLiteral("DataCadastro")); }),
    };
    m.posicao = PosicaoBusca::Oitavo;
    m.preenchimento = PreenchimentoBusca::NaPrimeiraEntrada;
    m.fechaComEnter = true;
    montaMoldura(m);

    Grade &g = grade();
    // The shown stamp sorts through hidden key 8 and the formatted registration date through the
    // raw DataCadastro in column 9; columns 1 to 5 and 7 sort as exact text.
    g.defineOrdenacao(0, OrdemNumericaAsc, OrdemNumericaDesc, 8);
    g.defineOrdenacao(6, OrdemNumericaAsc, OrdemNumericaDesc, 9);
    g.defineOrdenacaoColunas(1, 5, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
    g.defineOrdenacao(7, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
}

QString frmGridLogSUP::consulta() { return telas().SQLConsulta + QStringLiteral(" ORDER BY 1 DESC "); }

void frmGridLogSUP::ajustaLarguras()
{
    Grade &g = grade();
    int outras = 0;
    for (int c : {0, 1, 2, 3, 4, 6, 7})
        outras += g.colWidth(c);
    // Example: a grid 12000 wide leaves 11600; if the seven other columns take 9000 and column 5
    // takes 1500, the 10500 total is short, so column 5 grows to 2600.
    const int disponivel = larguraGrade() - MargemGrade;
    if (outras + g.colWidth(5) < disponivel)
        g.setColWidth(5, disponivel - outras);
}

}   // namespace zq
