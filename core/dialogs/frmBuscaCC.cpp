/*
 * Ledger-account search window built on DialogoBusca. The constructor declares fifteen grid
 * columns, their sort orders and the Enter chain between fields. consulta() turns the filter
 * fields into SQL through SqlBuscaCC, and devolve() hands the picked row back. The chart code is
 * not typed here: consulta reads it from the calling window's txtCódigoPlano on each run and
 * throws when that window or field is missing.
 */
#include "core/dialogs/frmBuscaCC.h"

#include "core/db/Sessao.h"
#include "core/dialogs/ConsultasBusca.h"
#include "core/forms/Botoes.h"
#include "platform/Dao.h"

#include <QLineEdit>

namespace zq {

frmBuscaCC::frmBuscaCC(QWidget *parent) : DialogoBusca(parent)
{
    ui.setupUi(this);
    registraAtivacao(true);
    remontaNaAtivacao();

    // Alignment 4 goes with the format's '^' columns, the default 1 with the '<' ones.
    const auto lido = [](const char *nome, int alinhamento = 1) {
        return ColunaBusca::campo(QString::fromLatin1(nome), alinhamento);
    };
    const auto sinalizador = [](const char *nome) {
        return ColunaBusca::campo(QString::fromLatin1(nome), 4).comAmostra(QStringLiteral("S"));
    };
    MolduraBusca m;
    m.formato = QStringLiteral("<Conta|<Descrição|^Grau|<Grupo|^Status|<Cod. Reduzido|<Sinal|<Padrão Monet.|"
                               "^Encerramento|^Resultado|<Cta. Resultado|^IR|^Exg. Aplicação|^Exg. C.Contábil|<Cod. Alternativo");
    m.colunas = {
        lido("CodigoConta"),
        lido("Descricao"),
        lido("Grau", 4),
        lido("Grupo"),
        ColunaBusca::calculada([](const dao::Recordset &rs) {
            // Only "N" reads as active; any other value, empty included, shows "Inativa".
            return rs.text(QStringLiteral("Inativa")) == QLatin1String("N") ? QStringLiteral("Ativa") : QStringLiteral("Inativa");
        }, 4),
        lido("CodigoReduzido"),
        ColunaBusca::calculada([](const dao::Recordset &rs) {
            const QString s = rs.text(QStringLiteral("SINAL"));
            // "C" and "D" are named; any other code shows "Indefinido".
            return s == QLatin1String("C") ? QStringLiteral("Credor")
                 : s == QLatin1String("D") ? QStringLiteral("Devedor") : QStringLiteral("Indefinido");
        }),
        ColunaBusca::calculada([](const dao::Recordset &rs) {
            return rs.text(QStringLiteral("PADMONETARIO")) == QLatin1String("H") ? QStringLiteral("Valor Histórico")
                                                                                   : QStringLiteral("Valor Presente");
        }),
        sinalizador("ENCERRAMENTO"),
        sinalizador("RESULTADO"),
        lido("ContaResultado"),
        sinalizador("IRRF"),
        sinalizador("EXAPLC"),
        sinalizador("EXCCUSTO"),
        lido("CodigoAlterna"),
    };
    // The account code column stays fixed while the grid scrolls sideways.
    m.colunasFixas = 1;
    m.textoCapacidade = TextoCapacidadeConsulta;
    montaMoldura(m);

    Grade &g = grade();
    // All fifteen columns sort as exact text. Column 5, the reduced code, is then given numeric
    // order after this range call covered it.
    g.defineOrdenacaoColunas(0, 14, OrdemTextoExatoAsc, OrdemTextoExatoDesc);
    g.defineOrdenacao(5, OrdemNumericaAsc, OrdemNumericaDesc);

    // Enter walks code, reduced code, description, then the Consultar button.
    campo(ui.txtCódigo).proximo({ui.txtCódigoReduzido});
    campo(ui.txtCódigoReduzido).proximo({ui.txtRazão});
    campo(ui.txtRazão).proximo({ui.cmdConsultar});
    ui.txtCódigo->setFocus();
}

void frmBuscaCC::ativada()
{
    // The option buttons are painted again once the window has been fitted to the screen.
    if (sessao().AjusteResolucao == QLatin1String("S")) {
        ui.OptionOrdenar_0->update();
        ui.OptionOrdenar_1->update();
        ui.OptionOrdenar_2->update();
    }
}

QString frmBuscaCC::consulta()
{
    // The chart is the calling window's; a caller without the field is an error of that window.
    QWidget *chamador = Formulario::alvoEscolha() ? Formulario::alvoEscolha()->janela() : nullptr;
    if (!chamador)
        throw ErroExecucao(ErroControleInexistente, QStringLiteral("Controle inexistente: txtCódigoPlano"));
    auto *plano = qobject_cast<QLineEdit *>(ControleObrigatorio(chamador, QStringLiteral("txtCódigoPlano")));
    if (!plano)
        throw ErroExecucao(ErroControleInexistente, QStringLiteral("Controle inexistente: txtCódigoPlano"));

    FiltroBuscaCC f;
    f.empresa = sessao().EmpresaLogada;
    f.plano = plano->text();
    f.conta = ui.txtCódigo->text();
    f.reduzido = ui.txtCódigoReduzido->text();
    f.descricao = ui.txtRazão->text();
    // A checked OptionOrdenar_0, or none of the three, orders by account code.
    f.ordem = ui.OptionOrdenar_1->isChecked()   ? OrdemBuscaCC::Reduzido
            : ui.OptionOrdenar_2->isChecked() ? OrdemBuscaCC::Resultado
                                              : OrdemBuscaCC::Conta;
    return SqlBuscaCC(f);
}

void frmBuscaCC::devolve(int linha)
{
    // The caller's name decides whether column 0, the account code, is delivered or the picker
    // just closes.
    if (DevolveBuscaCC(nomeChamador()))
        entrega(grade().textMatrix(linha, 0));
    else
        concluiEscolha();
}

bool AbreBuscaCC()
{
    // Parented to DonoEscolha and destroyed when this function returns.
    frmBuscaCC busca(DonoEscolha());
    busca.exec();
    return busca.escolheu();
}

}   // namespace zq
