/*
 * Runs the postal-code picker: the constructor builds a seven-column grid of CEP rows and chains
 * the filter fields, consulta turns the five filter boxes into the SELECT through SqlBuscaCEP,
 * ajustaLarguras fits the columns to the grid's width, and devolve writes the picked code into the
 * caller's field. AbreBuscaCEP shows it modally over the picking window.
 */
#include "core/dialogs/frmBuscaCEP.h"

#include "core/dialogs/ConsultasBusca.h"

namespace zq {

frmBuscaCEP::frmBuscaCEP(QWidget *parent) : DialogoBusca(parent)
{
    ui.setupUi(this);
    registraAtivacao(true);
    remontaNaAtivacao();

    // Each address column reads its field, left-aligned (1), with its text trimmed.
    const auto aparado = [](const char *nome) {
        return ColunaBusca::campo(QString::fromLatin1(nome), 1, AjusteColuna::Aparado);
    };
    MolduraBusca m;
    m.formato = QStringLiteral("<CEP|<Endereço|Tipo Logradouro|<Complemento|<Bairro|<Cidade|<UF");
    m.colunas = {ColunaBusca::campo(QStringLiteral("CEP")), aparado("Endereco"), aparado("TipoLogr"),
                 aparado("Complemento"), aparado("Bairro"), aparado("Cidade"), aparado("UF")};
    m.textoCapacidade = TextoCapacidadeConsulta;
    montaMoldura(m);

    // All seven columns sort as text, ascending or descending.
    grade().defineOrdenacaoColunas(0, 6, OrdemGenericaAsc, OrdemGenericaDesc);

    // Enter walks the filters in screen order and ends on "Consultar".
    campo(ui.txtCEP).proximo({ui.txtEndereco});
    campo(ui.txtEndereco).proximo({ui.txtBairro});
    campo(ui.txtBairro).proximo({ui.txtCidade});
    campo(ui.txtCidade).proximo({ui.txtUF});
    campo(ui.txtUF).proximo({ui.cmdConsultar});
    ui.txtCEP->setFocus();
}

QString frmBuscaCEP::consulta()
{
    FiltroBuscaCEP f;
    f.cep = ui.txtCEP->text();
    f.endereco = ui.txtEndereco->text();
    f.bairro = ui.txtBairro->text();
    f.cidade = ui.txtCidade->text();
    f.uf = ui.txtUF->text();
    return SqlBuscaCEP(f);
}

void frmBuscaCEP::ajustaLarguras()
{
    // The columns fill the grid less 400 twips: a narrow result widens "Bairro", a wide one
    // narrows "Endereço", "Complemento" and "Bairro" by a third of the excess each.
    Grade &g = grade();
    int soma = 0;
    for (int c = 0; c < 7; ++c)
        soma += g.colWidth(c);
    const int limite = larguraGrade() - 400;
    if (soma < limite) {
        // Column 4 takes the whole shortfall, so the sum lands exactly on the limit: with a grid
        // of 10000 the limit is 9600, and a sum of 8000 with Bairro at 1500 sets Bairro to 9600 −
        // 6500 = 3100.
        g.setColWidth(4, limite - (soma - g.colWidth(4)));
    } else if (soma > limite) {
        // With a limit of 9600 and a sum of 12000, each of columns 1, 3 and 4 loses 800; a column
        // no wider than 800 keeps its width, so the sum can stay above the limit.
        const int terco = (soma - limite) / 3;
        for (int c : {1, 3, 4})
            if (g.colWidth(c) > terco)
                g.setColWidth(c, g.colWidth(c) - terco);
    }
}

void frmBuscaCEP::devolve(int linha)
{
    // DestinoBuscaCEP picks the caller's field from the name of its focused field; column 0 holds
    // the code.
    escreveNoChamador(DestinoBuscaCEP(nomeCampoChamador()), grade().textMatrix(linha, 0));
    concluiEscolha();
}

bool AbreBuscaCEP()
{
    frmBuscaCEP busca(DonoEscolha());
    busca.exec();
    return busca.escolheu();
}

}   // namespace zq
