/*
 * Implements the application picker. The constructor builds fourteen visible columns and four
 * hidden raw-date columns behind them. consulta refuses to build a SELECT unless at least one
 * permission box is ticked, then fills a FiltroBuscaAplicacao from the session and the filter
 * boxes. devolve hands back the code in column 0. AbreGridAplicacao ticks the boxes before showing
 * the picker modally, since consulta reads them.
 */
#include "core/dialogs/frmGridAplicacao.h"

#include "core/db/Sessao.h"
#include "core/dialogs/ConsultasBusca.h"
#include "core/lookups/Consultas.h"
#include "platform/Dao.h"

namespace zq {

frmGridAplicacao::frmGridAplicacao(QWidget *parent) : DialogoBusca(parent)
{
    ui.setupUi(this);

    // Reads a field as it stands, left-aligned (1) unless another alignment is given.
    const auto lido = [](const char *nome, int alinhamento = 1) {
        return ColunaBusca::campo(QString::fromLatin1(nome), alinhamento);
    };
    const auto aparado = [](const char *nome) {
        return ColunaBusca::calculada([n = QString::fromLatin1(nome)](const dao::Recordset &rs) { return rs.text(n).trimmed(); });
    };
    const auto data = [](const char *nome) {
        // Shows the field through DataBuscaAplicacao, with alignment 4.
        return ColunaBusca::calculada(
            [n = QString::fromLatin1(nome)](const dao::Recordset &rs) { return DataBuscaAplicacao(rs.text(n)); }, 4);
    };
    const auto chave = [](const char *nome) {
        // Hidden columns keep the raw date text so the dates can sort by that text instead of the
        // shown form.
        return ColunaBusca::oculta([n = QString::fromLatin1(nome)](const dao::Recordset &rs) { return rs.text(n); });
    };
    MolduraBusca m;
    m.formato = QStringLiteral("<Código|<Descrição|<Centro de Custo|^Cadastro|^Início|^Ult.Atual.|^Encerramento|"
                               "<Matr. Enc.|^Status|^Tipo|<Código|<Razão Social|^Entrada|^Saída");
    // Eighteen columns: fourteen under the headings of formato, then the four hidden raw dates at
    // 14 to 17.
    m.colunas = {
        lido("CODIGO"), aparado("DESCRICAO"), aparado("CENTRO"),
        data("DATA_CAD"), data("DATA_INI"), data("DATA_ATU"), data("DATA_ENC"),
        aparado("MATR_ENC"), lido("STATUS", 4), lido("TIPO_EMPR", 4), lido("COD_EMPR"), aparado("RAZAO_SOCIAL"),
        lido("PERMITE_ENT", 4), lido("PERMITE_SAI", 4),
        chave("DATA_CAD"), chave("DATA_INI"), chave("DATA_ATU"), chave("DATA_ENC"),
    };
    // The code column stays in view while the others scroll.
    m.colunasFixas = 1;
    montaMoldura(m);

    Grade &g = grade();
    g.defineOrdenacaoColunas(0, 2, OrdemGenericaAsc, OrdemGenericaDesc);
    g.defineOrdenacaoColunas(7, 13, OrdemGenericaAsc, OrdemGenericaDesc);
    for (int c = 3; c <= 6; ++c)
        g.defineOrdenacao(c, OrdemNumericaAsc, OrdemNumericaDesc, c + 11);

    campo(ui.txtCódigo).proximo({ui.txtNome});
    campo(ui.txtNome).proximo({ui.txtStatus});
    campo(ui.txtStatus).proximo({ui.txtRazão});
    campo(ui.txtRazão).proximo({ui.txtCentroCustos});
    campo(ui.txtCentroCustos).proximo({ui.cmdConsultar});
}

QString frmGridAplicacao::consulta()
{
    if (!ui.CheckTipo_1->isChecked() && !ui.CheckTipo_2->isChecked()) {
        falha(QStringLiteral("Pelo memos uma opção deverá ser selecionada."));
        // An empty string is returned in place of a SELECT.
        return {};
    }
    FiltroBuscaAplicacao f;
    f.empresa = sessao().EmpresaLogada;
    // The company and the base unit come from the session, not from the window.
    f.unidade = ObtemUnidadeBase();
    f.entrada = ui.CheckTipo_1->isChecked();
    f.saida = ui.CheckTipo_2->isChecked();
    f.codigo = ui.txtCódigo->text();
    f.abreviada = ui.txtNome->text();
    f.status = ui.txtStatus->text();
    f.descricao = ui.txtRazão->text();
    f.centro = ui.txtCentroCustos->text();
    f.abertas = ui.chkSituacao_0->isChecked();
    f.encerradas = ui.chkSituacao_1->isChecked();
    return SqlBuscaAplicacao(f);
}

// Column 0 holds the code.
void frmGridAplicacao::devolve(int linha) { entrega(grade().textMatrix(linha, 0)); }

bool AbreGridAplicacao(bool entrada, bool saida)
{
    frmGridAplicacao busca(DonoEscolha());
    busca.ui.CheckTipo_1->setChecked(entrada);
    busca.ui.CheckTipo_2->setChecked(saida);
    busca.exec();
    return busca.escolheu();
}

}   // namespace zq
