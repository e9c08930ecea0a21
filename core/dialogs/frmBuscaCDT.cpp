/*
 * Business-partner search (depositors, clients, carriers) built on DialogoBusca. The constructor
 * declares eleven visible columns and two hidden sort keys for the CNPJ and CPF columns.
 * consulta() builds SQL through SqlBuscaCDT from the type boxes, text fields and status boxes.
 * devolve() writes the row's code and type into the caller fields that DestinoBuscaCDT names,
 * refusing a partner of the wrong type. AbreBuscaCDT can tick one type before showing the window.
 */
#include "core/dialogs/frmBuscaCDT.h"

#include "core/db/Conversoes.h"
#include "core/dialogs/ConsultasBusca.h"
#include "core/forms/Documentos.h"
#include "platform/Dao.h"

namespace zq {

namespace {

// The sort key of a document column: its first digits as a number.
QString chaveDocumento(const QString &documento, int digitos)
{
    // A short entry is padded: "123" with 10 digits becomes "0000000123"; a longer one is cut to
    // its first 10 characters.
    const QString inicio = documento.left(digitos).trimmed().rightJustified(digitos, u'0');
    return TextoParaMoeda(inicio).textoSQL(0);
}

}   // namespace

frmBuscaCDT::frmBuscaCDT(QWidget *parent) : DialogoBusca(parent)
{
    ui.setupUi(this);
    registraAtivacao(true);

    MolduraBusca m;
    m.formato = QStringLiteral("<Tipo|<Código|<Nome Abreviado|<Razão Social|^Status|<Contato|<Telefone|<Celular|<FAX|<CNPJ|<CPF");
    const auto lido = [](const char *nome) { return ColunaBusca::campo(QString::fromLatin1(nome)); };
    const auto aparado = [](const char *nome) {
        return ColunaBusca::campo(QString::fromLatin1(nome), 1, AjusteColuna::Aparado);
    };
    m.colunas = {
        lido("AEMPR_TIPO"),
        lido("AEMPR_CODIGO"),
        aparado("AEMPR_NOME_ABREV"),
        aparado("AEMPR_RAZAO_SOCIAL"),
        ColunaBusca::campo(QStringLiteral("AEMPR_STATUS"), 4),
        aparado("AEMPR_NOME_CONT1"),
        aparado("AEMPR_FONE_CONT1"),
        aparado("AEMPR_TELEX_CONT1"),
        aparado("AEMPR_FAX_CONT1"),
        ColunaBusca::calculada([](const dao::Recordset &rs) { return FormataCNPJ(rs.text(QStringLiteral("AEMPR_CGC"))); }),
        ColunaBusca::calculada([](const dao::Recordset &rs) { return FormataCPF(rs.text(QStringLiteral("AEMPR_CPF"))); }),
        ColunaBusca::oculta([](const dao::Recordset &rs) { return chaveDocumento(rs.text(QStringLiteral("AEMPR_CGC")), 10); }),
        ColunaBusca::oculta([](const dao::Recordset &rs) { return chaveDocumento(rs.text(QStringLiteral("AEMPR_CPF")), 9); }),
    };
    // The first three columns stay fixed. The keys are type and code, the two columns devolve
    // reads.
    m.colunasFixas = 3;
    m.chaves = {0, 1};
    montaMoldura(m);

    Grade &g = grade();
    g.defineOrdenacaoColunas(0, 8, OrdemGenericaAsc, OrdemGenericaDesc);
    // CNPJ (9) and CPF (10) sort by hidden columns 11 and 12, whose keys are numbers rather than
    // formatted text.
    g.defineOrdenacao(9, OrdemNumericaAsc, OrdemNumericaDesc, 11);
    g.defineOrdenacao(10, OrdemNumericaAsc, OrdemNumericaDesc, 12);

    campo(ui.txtCódigo).proximo({ui.txtNome}).aoSair([this] {
        // A typed code is zero-filled to its five characters; an empty field stays empty.
        const QString t = ui.txtCódigo->text();
        if (!t.isEmpty())
            ui.txtCódigo->setText(t.rightJustified(5, u'0'));
    });
    campo(ui.txtNome).proximo({ui.txtRazão});
    campo(ui.txtRazão).proximo({ui.txtCGC});
    campo(ui.txtCGC).proximo({ui.txtCPF});
    campo(ui.txtCPF).proximo({ui.cmdConsultar});
    ui.CheckTipo_1->setFocus();
}

QString frmBuscaCDT::consulta()
{
    // No type ticked: all three.
    if (!ui.CheckTipo_1->isChecked() && !ui.CheckTipo_2->isChecked() && !ui.CheckTipo_3->isChecked()) {
        ui.CheckTipo_1->setChecked(true);
        ui.CheckTipo_2->setChecked(true);
        ui.CheckTipo_3->setChecked(true);
    }
    FiltroBuscaCDT f;
    f.depositantes = ui.CheckTipo_1->isChecked();
    f.clientes = ui.CheckTipo_2->isChecked();
    f.transportadoras = ui.CheckTipo_3->isChecked();
    f.codigo = ui.txtCódigo->text();
    f.nome = ui.txtNome->text();
    f.razao = ui.txtRazão->text();
    f.cnpj = ui.txtCGC->text();
    f.cpf = ui.txtCPF->text();
    // The status boxes pass through unchanged; unlike the type boxes, none is forced on when all
    // are clear.
    f.ativas = ui.chkStatus_0->isChecked();
    f.inativas = ui.chkStatus_1->isChecked();
    return SqlBuscaCDT(f);
}

void frmBuscaCDT::devolve(int linha)
{
    const QString tipo = grade().textMatrix(linha, 0);
    const QString codigo = grade().textMatrix(linha, 1);
    const DestinoCDT d = DestinoBuscaCDT(nomeChamador(), nomeCampoChamador());
    // A caller with no code field gets nothing written; the picker just closes.
    if (!d.campoCodigo.isEmpty()) {
        // A field family of one type takes only partners of that type.
        if (!d.letra.isEmpty() && d.letra != tipo.trimmed()) {
            falha(QStringLiteral("Selecione uma empresa do tipo ") + d.letra + QLatin1Char('.'), &grade());
            return;
        }
        escreveNoChamador(d.campoCodigo, codigo);
        // A fixed type letter is written in place of the row's own type text.
        escreveNoChamador(d.campoTipo, d.letra.isEmpty() ? tipo : d.letra);
    }
    concluiEscolha();
}

bool AbreBuscaCDT(int tipo)
{
    frmBuscaCDT busca(DonoEscolha());
    // Any other value leaves the boxes as the form sets them, and consulta ticks all three if none
    // is ticked.
    if (tipo == 1)
        busca.ui.CheckTipo_1->setChecked(true);
    else if (tipo == 2)
        busca.ui.CheckTipo_2->setChecked(true);
    else if (tipo == 3)
        busca.ui.CheckTipo_3->setChecked(true);
    busca.exec();
    return busca.escolheu();
}

}   // namespace zq
