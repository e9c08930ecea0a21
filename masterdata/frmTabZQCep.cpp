/*
 * Ties the generic register frame to the postal-code helpers: the key field is checked and
 * normalised, the frame reads one row and shows it through mostraRegistro, writes come from
 * comandos, and browsing uses the neighbour reads and the limits. A grid under the fields lists
 * the codes that share the key's first five characters, and a chosen row is copied back into the
 * fields. When another register opens it through AbreCadastroCEP, m_chamador and the caller name
 * kept in xChamada decide, on close, which window is enabled again and gets the code written into
 * its txtCEP.
 */
#include "masterdata/frmTabZQCep.h"

#include "core/db/Conversoes.h"
#include "core/db/Decimal.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmBuscaCEP.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Botoes.h"
#include "core/forms/EstadoTelas.h"
#include "core/forms/Menu.h"
#include "core/forms/PreenchimentoGrade.h"
#include "core/grid/Grade.h"
#include "core/grid/GradeCelulas.h"
#include "masterdata/ChecagensEndereco.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zq {

namespace {

// Columns 0 to 6 of the grid fill at least this width (twips); column 0 takes what is missing.
constexpr int LarguraMinimaGradeCep = 9785;
// Eight columns: seven headers and a trailing empty one, which PreencheGrade sets to width 0 and
// fills with the raw code.
const QString FormatoGrade = QStringLiteral("<CEP|<Endereço|<Tipo Logradouro|<Complemento|<Bairro|<Cidade|<UF|");
// The grid's columns 1 to 6 read these fields in this order, indexed by column minus one.
const char *const ColunasGradeCep[] = {"ENDERECO", "TIPOLOGR", "COMPLEMENTO", "BAIRRO", "CIDADE", "UF"};

// The form a caller's name in `xChamada` stands for; empty for any other content.
QString FormularioChamador(const QString &chamada)
{
    if (chamada == ChamadaCadastroCliente)
        return QStringLiteral("frmTabZQDtc");
    if (chamada == ChamadaCadastroClienteEndAv)
        return QStringLiteral("frmTabZQEnd");
    return {};
}

}   // namespace

frmTabZQCep::frmTabZQCep(QWidget *parent) : JanelaCadastro(parent)
{
    ui.setupUi(this);
    {
        // The hourglass only covers the caption and the loading of the states; it ends at the
        // closing brace, before the fields are wired.
        Ampulheta ampulheta;
        defineLegenda(QStringLiteral("Cadastro de CEP"), EmpresaNaLegenda::Abreviada);
        carregaEstados();
    }
    ui.txtEstado->setEditText(QStringLiteral("SemInfo"));
    DesabilitaManutencao(this);
    // F1 opens the document of the menu entry's function, also when a register opened the window.
    if (const EntradaMenu *e = EntradaMenuPorNome(QStringLiteral("mnuTabZQCEP")))
        defineEntradaMenu(nullptr, QString::number(e->codigo));

    // The label "CEP" stays red until the field is entered again or "&Limpar".
    regraRotulos(RegraRotulos::SoFoco);
    // The code is the key: the frame checks it through preparaChave and refills the grid through
    // aoEntrarChave, and its picker opens the postal-code search.
    chave(ui.txtCEP, ui.lblCEP)
        .foco(EstiloFoco::Mascara)
        .proximo({ui.txtEndereço})
        .seletor([this] { abreBuscaCEP(); });
    // Each free-text field has its quotes removed when the focus leaves it.
    for (QLineEdit *c : {ui.txtEndereço, ui.txtTipoLogr, ui.txtComplemento, ui.txtBairro, ui.txtCidade})
        campo(c).proximo().aoSair([c] { c->setText(TiraAspas(c->text())); });
    // The city picker lists only the cities of the state currently in the state box.
    campo(ui.txtCidade).proximo({ui.txtEstado}).seletor([this] { abreListaCidades(); });
    campo(ui.txtEstado)
        .checa([this](ModoValidacao m) { return checaEstadoCidade(m); })
        .proximo({ui.cmdIncluir, ui.cmdAlterar, ui.cmdFim});
    // A state picked from the list is checked as an Enter would. The combo box also reports a
    // typed state that matches an item when the focus leaves it: that is no pick.
    ligaEscolha(ui.txtEstado);

    ligaBotoes();
    conecta(ui.cmdImportar, [this] { importa(); });

    Grade &g = *ui.grdconsulta;
    // A chosen row fills the fields through entregaLinha and the checks that follow run silently,
    // so no message or grid refill interrupts the pick.
    ligaGrade(&g, [this](int linha) { entregaLinha(linha); }, ModoValidacao::Silencioso);
    g.defineOrdenacaoColunas(0, 6, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
    // After the quiet check of the row's code, the street is next.
    connect(&g, &Grade::duploCliqueLinha, this, [this, &g](int linha, int) {
        // Rows above fixedRows and rows with a blank code in column 0, such as an empty row, leave
        // the focus where it is.
        if (linha >= g.fixedRows() && !g.textMatrix(linha, 0).trimmed().isEmpty())
            ui.txtEndereço->setFocus(Qt::OtherFocusReason);
    });

    ui.txtCEP->setFocus();
}

void frmTabZQCep::carregaEstados()
{
    ui.txtEstado->clear();
    dao::Recordset rs = sessao().banco().openRecordset(cep::ListaEstados());
    for (; !rs.eof(); rs.moveNext())
        ui.txtEstado->addItem(rs.text(QStringLiteral("UNIDADE_FEDERACAO")));
}

cep::RegistroCEP frmTabZQCep::registro() const
{
    cep::RegistroCEP r;
    r.cep = ui.txtCEP->valor();
    r.endereco = ui.txtEndereço->text();
    r.tipoLogr = ui.txtTipoLogr->text();
    r.complemento = ui.txtComplemento->text();
    r.bairro = ui.txtBairro->text();
    r.cidade = ui.txtCidade->text();
    r.uf = ui.txtEstado->currentText();
    return r;
}

// --- the postal code ---------------------------------------------------------------------------

bool frmTabZQCep::preparaChave(ModoValidacao modo)
{
    // Only digits reach the value; a blank one counts as not above zero.
    const QString valor = ui.txtCEP->valor();
    // Decimal() stands for zero, so the test refuses any value not greater than zero: "00000000"
    // fails just like a blank field, while any code with a nonzero digit passes.
    if (valor.isEmpty() || !(Decimal() < TextoParaMoeda(valor)))
        return falha(QStringLiteral("Código inválido, deve ser numérico"));
    // The normalised code is written back, so leituraChave and the grid's prefix both use the same
    // form.
    ui.txtCEP->defineValor(cep::CodigoCEP(valor));
    // A silent check, as ValidaCampos runs before a write, skips the grid refill.
    if (!emSilencio(modo))
        PreencheGrade();
    return true;
}

QString frmTabZQCep::leituraChave() const { return cep::LeituraCEP(ui.txtCEP->valor()); }

void frmTabZQCep::mostraRegistro(const dao::Recordset &rs)
{
    ui.txtCEP->defineValor(rs.text(QStringLiteral("CEP")));
    // Text fields lose trailing blanks; the state keeps its stored form.
    ui.txtEndereço->setText(SemBrancosFinais(rs.text(QStringLiteral("ENDERECO"))));
    ui.txtTipoLogr->setText(SemBrancosFinais(rs.text(QStringLiteral("TIPOLOGR"))));
    ui.txtComplemento->setText(SemBrancosFinais(rs.text(QStringLiteral("COMPLEMENTO"))));
    ui.txtBairro->setText(SemBrancosFinais(rs.text(QStringLiteral("BAIRRO"))));
    ui.txtCidade->setText(SemBrancosFinais(rs.text(QStringLiteral("CIDADE"))));
    ui.txtEstado->setEditText(rs.text(QStringLiteral("UF")));
}

void frmTabZQCep::aoEntrarChave(QWidget *) { PreencheGrade(); }

// --- state and city ----------------------------------------------------------------------------

bool frmTabZQCep::checaEstadoCidade(ModoValidacao)
{
    Ampulheta ampulheta;
    // A look-up that throws is reported through TrataErro and counts as a failed check instead of
    // escaping the validation.
    try {
        if (!AplicaEstado(*ui.txtEstado))
            return falha(QStringLiteral("Estado inválido. Verifique e corrija"));
        // The city is checked against the state applied just above, so a bad state fails first; a
        // bad city sends the focus to txtCidade.
        if (!CidadeDoEstado(*ui.txtEstado, *ui.txtCidade))
            return falha(QStringLiteral("Cidade inválida. Verifique e corrija"), ui.txtCidade);
    } catch (const std::exception &e) {
        TrataErro(e);
        return false;
    }
    return true;
}

// --- writes --------------------------------------------------------------------------------------

bool frmTabZQCep::ValidaCampos()
{
    // The key check comes first, so a failing key stops before any field is padded.
    if (!confereChave(ModoValidacao::Silencioso))
        return false;
    if (!valida(ui.txtEstado, ModoValidacao::Silencioso)) {
        // A silent check shows no message, so the focus is moved to the state to show where the
        // write stopped.
        ui.txtEstado->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Each field is padded to its column width, so the statements built from registro() get
    // fixed-width text.
    const auto ajusta = [](QLineEdit *c, int largura) { c->setText(PreencheTexto(c->text(), largura)); };
    ajusta(ui.txtEndereço, cep::LarguraEndereco);
    ajusta(ui.txtTipoLogr, cep::LarguraTipoLogr);
    ajusta(ui.txtComplemento, cep::LarguraComplemento);
    ajusta(ui.txtCidade, cep::LarguraCidade);
    ajusta(ui.txtBairro, cep::LarguraBairro);
    ui.txtEstado->setEditText(PreencheTexto(ui.txtEstado->currentText(), cep::LarguraUF));
    return true;
}

bool frmTabZQCep::consisteRegistro(Operacao) { return ValidaCampos(); }

QStringList frmTabZQCep::comandos(Operacao op)
{
    switch (op) {
    case Operacao::Inclusao:
        // Insert and change send the whole row from registro(); the delete needs only the code.
        return {cep::InsereCEP(registro())};
    case Operacao::Alteracao:
        return {cep::AlteraCEP(registro())};
    case Operacao::Exclusao:
        return {cep::ExcluiCEP(ui.txtCEP->valor())};
    }
    // Returned for an operation value outside the three cases.
    return {};
}

QStringList frmTabZQCep::guardasExclusao() const { return cep::GuardasExclusaoCEP(ui.txtCEP->valor()); }

// --- clearing and browsing -----------------------------------------------------------------------

void frmTabZQCep::limpaCampos()
{
    // The code is left as it is, so the next key keeps what the user typed.
    for (QLineEdit *c : {ui.txtEndereço, ui.txtTipoLogr, ui.txtComplemento, ui.txtBairro, ui.txtCidade})
        c->clear();
    ui.txtEstado->setEditText(QString());
}

QString frmTabZQCep::chaveNavegacao()
{
    // Browsing starts from the normalised code, written back to the field first.
    const QString codigo = cep::CodigoCEP(ui.txtCEP->valor());
    ui.txtCEP->defineValor(codigo);
    return codigo;
}

QString frmTabZQCep::leituraVizinho(Sentido sentido, const QString &chave, bool) const
{
    return cep::LeituraVizinhoCEP(sentido == Sentido::Proximo, chave);
}

JanelaCadastro::Limite frmTabZQCep::limite(Sentido sentido) const
{
    // Próximo wraps to the lowest code and Anterior to the highest; the second field is false here
    // for both, where frmTabZQDtc passes true for Anterior.
    if (sentido == Sentido::Proximo)
        return {QStringLiteral("00000000"), false, true};
    return {QStringLiteral("99999999"), false, true};
}

// --- the grid --------------------------------------------------------------------------------

void frmTabZQCep::PreencheGrade()
{
    Ampulheta ampulheta;
    Grade &g = *ui.grdconsulta;
    // The grid is disabled and hidden during the fill; if the fill reports failure the early
    // return leaves it that way.
    g.setEnabled(false);
    g.hide();
    FimGrade fim;
    fim.textoCapacidade = TextoCapacidadeParcial;
    fim.linhaVazia = FimGrade::LinhaVazia::AposPreenchimento;
    fim.fixa = true;
    if (!zq::PreencheGrade(g, [&] {
        // Example: "01310100" gives the prefix "01310"; an empty field gives "00000".
        QString prefixo = ui.txtCEP->valor().left(5);
        if (prefixo.isEmpty())
            prefixo = QStringLiteral("00000");
        dao::Recordset rs = sessao().banco().openRecordset(cep::LeituraGradeCEP(prefixo));
        // The grid shape is rebuilt on every fill, one row and eight columns, then the header
        // format; setCols(8) is repeated after the format so the count is eight again before
        // column 7 is set to width 0.
        g.setFixedRows(0);
        g.setFixedCols(0);
        g.setRows(1);
        g.setCols(8);
        ZeraColunasForm(1, *this, 8);
        g.setFormatString(FormatoGrade);
        g.setCols(8);
        g.setColWidth(7, 0);
        int linha = 1;
        for (; !rs.eof(); rs.moveNext()) {
            // The row count grows one ahead of each record, so row linha exists before its cells
            // are written.
            g.setRows(linha + 1);
            const QString codigo = rs.text(QStringLiteral("CEP"));
            const QString mostrado = cep::CEPFormatado(codigo);
            // Column 0 shows the formatted code while column 7 keeps the raw one for entregaLinha.
            AjustaCelulaForm(1, *this, linha, 0, Alinhamento::EsquerdaCentro, mostrado);
            g.setTextMatrix(linha, 0, mostrado);
            for (int c = 1; c <= 6; ++c) {
                const QString texto = rs.text(QString::fromLatin1(ColunasGradeCep[c - 1]));
                // The drawn cell gets trimmed text but the matrix keeps the field as read;
                // entregaLinha trims again when it copies it back.
                AjustaCelulaForm(1, *this, linha, c, Alinhamento::EsquerdaCentro, SemBrancosFinais(texto));
                g.setTextMatrix(linha, c, texto);
            }
            g.setTextMatrix(linha, 7, codigo);
            ++linha;
        }
        }, fim))
        return;
    // Columns 0 to 6 are brought up to LarguraMinimaGradeCep, with column 0 taking what is
    // missing; column 7 is outside the range and stays at width 0.
    if (g.cols() > 0)
        CompletaLargura(g, 0, std::min(7, g.cols()), LarguraMinimaGradeCep);
    g.setEnabled(true);
    g.show();
}

void frmTabZQCep::entregaLinha(int linha)
{
    const Grade &g = *ui.grdconsulta;
    // The raw code from hidden column 7, not the formatted text of column 0.
    ui.txtCEP->defineValor(g.textMatrix(linha, 7));
    ui.txtEndereço->setText(SemBrancosFinais(g.textMatrix(linha, 1)));
    ui.txtTipoLogr->setText(SemBrancosFinais(g.textMatrix(linha, 2)));
    ui.txtComplemento->setText(SemBrancosFinais(g.textMatrix(linha, 3)));
    ui.txtBairro->setText(SemBrancosFinais(g.textMatrix(linha, 4)));
    ui.txtCidade->setText(SemBrancosFinais(g.textMatrix(linha, 5)));
    ui.txtEstado->setEditText(g.textMatrix(linha, 6));
}

// --- pickers -----------------------------------------------------------------------------------

void frmTabZQCep::abreBuscaCEP()
{
    // The search dialog takes its title from the shared telas() state, so it is set just before
    // the call.
    telas().TituloConsulta = QStringLiteral("Selecione um CEP");
    AbreBuscaCEP();
    ui.txtCEP->setFocus(Qt::OtherFocusReason);
}

void frmTabZQCep::abreListaCidades()
{
    AbreListaEscolha(QStringLiteral("Selecione uma Cidade"), cep::ListaCidades(ui.txtEstado->currentText()));
}

// --- the import ------------------------------------------------------------------------------

void frmTabZQCep::importa()
{
    // The import reads from the session's DiretorioAnexos; the focus goes back to the code
    // afterwards.
    cep::ImportaCEP(sessao().DiretorioAnexos);
    ui.txtCEP->setFocus(Qt::OtherFocusReason);
}

// --- sub-dialog --------------------------------------------------------------------------------

void frmTabZQCep::chamadaPor(JanelaFilha *chamador, const QString &chamada)
{
    // A caller still waiting for this window gets its window back; only one caller waits.
    if (m_chamador && m_chamador != chamador)
        m_chamador->setEnabled(true);
    // Held through a QPointer, so a caller destroyed in the meantime reads as null in devolveCEP.
    m_chamador = chamador;
    // The caller name is stored through CortaInteiro with 20 as its limit.
    ui.xChamada->setText(CortaInteiro(chamada, 20));
    chamador->abreFilha(this, Devolucao::Simples);
}

void frmTabZQCep::closeEvent(QCloseEvent *e)
{
    JanelaFilha::closeEvent(e);   // unticks the menu entry, enables the caller again
    // A close that the base refuses keeps the caller link, so the code is handed back only on a
    // close that goes through.
    if (e->isAccepted())
        devolveCEP();
}

void frmTabZQCep::devolveCEP()
{
    // m_chamador is cleared before any early return, so one close never hands the code back twice.
    const QPointer<JanelaFilha> chamador = m_chamador;
    m_chamador = nullptr;
    const QString formulario = FormularioChamador(ui.xChamada->text());
    // Only a caller whose objectName matches the form mapped from xChamada, ignoring case, is
    // enabled here and gets the code; any other caller is left as the base close left it.
    if (!chamador || formulario.isEmpty() || chamador->objectName().compare(formulario, Qt::CaseInsensitive) != 0)
        return;
    chamador->setEnabled(true);
    // The code as the field holds it, saved or not; the caller checks it at its own Enter.
    if (QWidget *campo = chamador->controle(QStringLiteral("txtCEP")))
        EscreveTexto(campo, ui.txtCEP->valor());
}

frmTabZQCep *AbreCadastroCEP(JanelaFilha *chamador, const QString &chamada)
{
    frmTabZQCep *janela = nullptr;
    QMdiSubWindow *moldura = chamador->moldura();
    if (QMdiArea *area = moldura ? moldura->mdiArea() : nullptr) {
        for (QMdiSubWindow *sub : area->subWindowList()) {
            QWidget *w = sub->widget();
            // A match needs a visible sub-window whose widget has this name ignoring case; the
            // qobject_cast skips a widget with the name but another type, and the search goes on.
            if (sub->isVisible() && w && w->objectName().compare(QStringLiteral("frmTabZQCep"), Qt::CaseInsensitive) == 0) {
                janela = qobject_cast<frmTabZQCep *>(w);
                if (janela)
                    break;
            }
        }
    }
    // With no MDI area or no open register a new window is created; in either case chamadaPor
    // links it to the caller.
    if (!janela)
        janela = new frmTabZQCep;
    janela->chamadaPor(chamador, chamada);
    return janela;
}

}   // namespace zq
