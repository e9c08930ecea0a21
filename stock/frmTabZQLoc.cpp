/*
 * Maintains the storage locations owned by one depositor. The depositor fields pick an owner, that
 * owner's locations fill a read-only grid, and the location key with its description, use and
 * block flags is included, changed or deleted through the JanelaCadastro frame's overrides. On a
 * key check the frame runs preparaChave to normalize it and leituraChave to read it;
 * aceitaRegistro refuses another owner's location, and chaveConferida records whether the location
 * exists. On a write it runs consisteRegistro, then comandos and grava. Browsing steps from owner
 * to owner rather than from location to location. CarregaLocalizacoes rebuilds the grid from a
 * column table built once.
 */
#include "stock/frmTabZQLoc.h"

#include "core/db/Conversoes.h"
#include "core/db/Decimal.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Botoes.h"
#include "core/forms/ColunasConsulta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/PreenchimentoGrade.h"
#include "core/grid/GradeCelulas.h"
#include "core/lookups/CacheConsulta.h"
#include "core/lookups/Consultas.h"
#include "stock/CamposDepositante.h"
#include "stock/Depositantes.h"
#include "stock/GradesEstoque.h"
#include "stock/Localizacoes.h"

#include <QApplication>
#include <QRadioButton>

namespace zq {

namespace {


// The normal pointer for a box shown while the hourglass is on.
struct PonteiroNormal {
    // Pushes an arrow override on top of the hourglass and the destructor pops it, so only the
    // scope holding the object shows the arrow.
    PonteiroNormal() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~PonteiroNormal() { QApplication::restoreOverrideCursor(); }
};

// Asked by grava before a change to a location whose stock count is not zero; a no leaves the
// change unwritten.
const QString PerguntaEstoque =
    QStringLiteral("Existe material na localização.\n\rDeseja prosseguir com as alterações? ");

// The owner's locations: the location, its use, the consumption and MRP blocks, active or not,
// the short and the full description.
namespace colunaLocal {
// Column indices shared by the grid and the column table; Total is the column count handed to the
// table's grid.
constexpr int Localizacao = 0, Uso = 1, Consumo = 2, MRP = 3, Ativa = 4, DescAbreviada = 5, Descricao = 6, Total = 7;
}   // namespace colunaLocal

// The record's names of a location's values.
namespace valorCadastroLocal {
// Keys under which CarregaLocalizacoes stores each row's display texts and from which the table's
// cells read them; Uso reads the value named GENERICO.
const QString Localizacao = QStringLiteral("LOCALIZACAO");
const QString Uso = QStringLiteral("GENERICO");
const QString Consumo = QStringLiteral("BLOQCONSUMO");
const QString MRP = QStringLiteral("BLOQMRP");
const QString Ativa = QStringLiteral("STATUS");
const QString DescAbreviada = QStringLiteral("DESC_ABREV");
const QString Descricao = QStringLiteral("DESCRICAO");
}   // namespace valorCadastroLocal

// Builds one title row over seven columns and a single row type, LO, whose cells read the named
// values; tabelaLocais keeps the result.
TabelaColunas montaLocais()
{
    namespace c = colunaLocal;
    namespace v = valorCadastroLocal;
    const auto e = Alinhamento::EsquerdaCentro, m = Alinhamento::CentroCentro;
    TabelaColunas t;
    t.grade(c::Total, 1)
        .titulo(0, c::Localizacao, e, QStringLiteral("Localização"))
        .titulo(0, c::Uso, m, QStringLiteral("Uso"))
        .titulo(0, c::Consumo, m, QStringLiteral("Consumo"))
        .titulo(0, c::MRP, m, QStringLiteral("MRP"))
        .titulo(0, c::Ativa, m, QStringLiteral("Ativa"))
        .titulo(0, c::DescAbreviada, e, QStringLiteral("Desc. Abreviada"))
        .titulo(0, c::Descricao, e, QStringLiteral("Descrição"));
    std::vector<CelulaLinha> celulas{{c::Localizacao, e, Campo(v::Localizacao)}};
    // The flag columns keep their width whatever the row holds: each cell widens its column to
    // the sizing text, then to its value.
    const struct {
        int coluna;
        const QString &valor;
        QString medida;
    } marcas[] = {{c::Uso, v::Uso, QStringLiteral("Indefinido")},
                  {c::Consumo, v::Consumo, QStringLiteral("Bloqueado")},
                  {c::MRP, v::MRP, QStringLiteral("Bloqueado")},
                  {c::Ativa, v::Ativa, QStringLiteral("X")}};
    for (const auto &f : marcas) {
        celulas.push_back({f.coluna, m, Campo(f.valor), MedidaFixa(f.medida)});
        celulas.push_back({f.coluna, m, Campo(f.valor)});
    }
    celulas.push_back({c::DescAbreviada, e, Campo(v::DescAbreviada)});
    celulas.push_back({c::Descricao, e, Campo(v::Descricao)});
    // The row type's name must match the LO that CarregaLocalizacoes passes to escreveEm, or no
    // cell is written.
    t.tipoLinha({QStringLiteral("LO"), std::move(celulas), {}});
    // Sort settings that the constructor applies to the grid through defineOrdenacao.
    t.ordena(c::Localizacao, c::Descricao, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
    return t;
}

const TabelaColunas &tabelaLocais()
{
    // Built on the first call and then shared by every window; being const, it is never rebuilt.
    static const TabelaColunas t = montaLocais();
    return t;
}

}   // namespace

frmTabZQLoc::frmTabZQLoc(QWidget *parent) : JanelaCadastro(parent)
{
    ui.setupUi(this);
    {
        // The hourglass covers only the caption and the unit read, and it ends before the fields
        // are wired.
        Ampulheta ampulheta;
        defineLegenda(QStringLiteral("Cadastro de Localizações por Depositante"), EmpresaNaLegenda::Abreviada);
        // The unit enters escopo(), so every location read and command of this window uses the
        // value read here.
        m_unidadeBase = ObtemUnidadeBase();
    }
    DesabilitaManutencao(this);

    const auto depositantes = [] { AbreBuscaCDT(1); };
    // Both depositor fields open the same depositor search; a refusal of the type moves focus to
    // the code, because the type field is hidden.
    campo(ui.txtTipoEmpresa).checa([this](ModoValidacao) { return checaTipo(); }).proximo({ui.txtCódigoEmpresa}).seletor(depositantes);
    // The depositor code is part of the key, and its check loads that owner's locations into the
    // grid.
    parteChave(ui.txtCódigoEmpresa, ui.lblCódigoEmpresa)
        .checa([this](ModoValidacao) { return checaDepositante(); })
        .proximo({ui.txtLocalização})
        .seletor(depositantes);
    // The location selector lists only the current owner's locations within the current scope.
    chave(ui.txtLocalização, ui.lblLocalização).proximo({ui.txtDescrição}).seletor([this] {
        AbreListaEscolha(QStringLiteral("Selecione uma Localização"), locais::ListaLocaisDono(escopo(), dono()));
    });
    campo(ui.txtDescrição).proximo({ui.txtDescAbrev});
    campo(ui.txtDescAbrev).proximo({ui.cmdIncluir, ui.cmdAlterar, ui.cmdFim});

    // Any change of the depositor leaves the grid and the maintenance behind; of the location,
    // the maintenance.
    for (QLineEdit *c : {ui.txtTipoEmpresa, ui.txtCódigoEmpresa})
        connect(c, &QLineEdit::textChanged, this, [this] {
            desabilitaManutencao();
            escondeGrade();
        });
    connect(ui.txtLocalização, &QLineEdit::textChanged, this, [this] { desabilitaManutencao(); });

    Grade &g = *ui.grdconsulta;
    g.setFixedCols(0);
    tabelaLocais().defineOrdenacao(g);
    ligaGrade(ui.grdconsulta, [this](int linha) { entregaLinha(linha); }, ModoValidacao::Silencioso);
    connect(ui.grdconsulta, &Grade::duploCliqueLinha, this, [this](int linha, int) {
        const Grade &g = *ui.grdconsulta;
        // Only rows below the title and inside the grid count; a blank first column marks the
        // empty row left when the owner has no location.
        if (linha >= g.fixedRows() && linha < g.rows() && g.textMatrix(linha, 0).trimmed().isEmpty())
            falha(QStringLiteral("Não há localizações cadastradas para o depositante informado."), ui.txtCódigoEmpresa);
    });
    ligaBotoes();
    // The window starts on the depositor code (the type field is hidden).
    ui.txtCódigoEmpresa->setFocus(Qt::OtherFocusReason);
}

// Pairs the logged company with the unit read at load; every locais:: read and command takes this
// scope.
locais::Escopo frmTabZQLoc::escopo() const { return {sessao().EmpresaLogada, m_unidadeBase}; }

// The owner text comes from the code field alone; the hidden type field does not enter it.
QString frmTabZQLoc::dono() const { return TextoDonoLocal(ui.txtCódigoEmpresa->text()); }

// --- depositor ----------------------------------------------------------------------------------

bool frmTabZQLoc::checaTipo()
{
    // The field is hidden: a refusal sends the focus to the depositor code.
    const QString recusa = ConfereTipoDepositante(ui.txtTipoEmpresa->text());
    // When the type is refused, falha's result becomes the check's result.
    return recusa.isEmpty() || falha(recusa, ui.txtCódigoEmpresa);
}

bool frmTabZQLoc::checaDepositante()
{
    // AplicaDepositante returns the refusal text, or an empty text when the depositor is accepted;
    // only an accepted depositor reloads the grid.
    if (const QString recusa = AplicaDepositante(*ui.txtTipoEmpresa, *ui.txtCódigoEmpresa, *ui.lblNomeEmpresa); !recusa.isEmpty())
        return falha(recusa);
    CarregaLocalizacoes();
    return true;
}

// --- location -----------------------------------------------------------------------------------

bool frmTabZQLoc::preparaChave(ModoValidacao)
{
    // A blank or spaces-only key is refused before CodigoLocal rewrites the field.
    if (ui.txtLocalização->text().trimmed().isEmpty())
        return falha(QStringLiteral("Código de Localização inválido, não pode estar em branco."));
    ui.txtLocalização->setText(locais::CodigoLocal(ui.txtLocalização->text()));
    return true;
}

QString frmTabZQLoc::leituraChave() const { return locais::LeituraLocal(escopo(), ui.txtLocalização->text()); }

bool frmTabZQLoc::aceitaRegistro(const dao::Recordset &rs)
{
    const QString donoLocal = rs.text(QStringLiteral("ALOCA_DESC_STATUS"));
    // The stored owner is padded to 20 before it is compared with dono(); a mismatch names the
    // other owner with its trailing blanks removed.
    if (PreencheTexto(donoLocal, 20) == dono())
        return true;
    return falha(QStringLiteral("Localização cadastrada para a outro depositante: ") + SemBrancosFinais(donoLocal)
                 + QStringLiteral(". Verifique e corrija"));
}

void frmTabZQLoc::mostraRegistro(const dao::Recordset &rs)
{
    const QString donoLocal = rs.text(QStringLiteral("ALOCA_DESC_STATUS"));
    // The owner text is the type letter followed by a five-character code: for D00012 the type is
    // D and the code 00012.
    ui.txtTipoEmpresa->setText(donoLocal.left(1));
    ui.txtCódigoEmpresa->setText(donoLocal.mid(1, 5));
    ui.txtLocalização->setText(rs.text(QStringLiteral("ALOCA_LOCALIZACAO")));
    ui.txtDescrição->setText(SemBrancosFinais(rs.text(QStringLiteral("ALOCA_DESCRICAO"))));
    ui.txtDescAbrev->setText(SemBrancosFinais(rs.text(QStringLiteral("ALOCA_DESC_ABREV"))));
    const QString uso = rs.text(QStringLiteral("ALOCA_GENERICO"));
    // UsoGenerico maps to radio 0, UsoExpedicao to 1 and UsoProducao to 2; any other stored use
    // unchecks all three.
    marcaUso(uso == local::UsoGenerico ? 0 : uso == local::UsoExpedicao ? 1 : uso == local::UsoProducao ? 2 : -1);
    ui.chkBloqConsumo->setChecked(rs.text(QStringLiteral("ALOCA_BLOQUEADO")) == QLatin1String("S"));
    ui.chkBloqMRP->setChecked(rs.text(QStringLiteral("ALOCA_BLOQUEIO_MRP")) == QLatin1String("S"));
    // Any status other than local::Ativa shows as inactive, unknown values included.
    ui.chkInativo->setChecked(rs.text(QStringLiteral("ALOCA_STATUS")) != local::Ativa);
}

// Kept for consisteRegistro, which refuses an inclusion of an existing location and a change of a
// missing one.
void frmTabZQLoc::chaveConferida(bool existe, ModoValidacao) { m_existe = existe; }

void frmTabZQLoc::aoEntrarChave(QWidget *)
{
    // Reloads the grid only when the key is entered while the depositor code holds the focus.
    if (QApplication::focusWidget() == ui.txtCódigoEmpresa)
        CarregaLocalizacoes();
}

// A double click on a location of the grid: its columns into the fields; the frame then runs the
// location check quietly.
void frmTabZQLoc::entregaLinha(int linha)
{
    const Grade &g = *ui.grdconsulta;
    namespace c = colunaLocal;
    // The fields are filled from the grid's display texts, so the use and the flags are compared
    // with what TextoUso, TextoBloqueio and TextoAtiva wrote, not with stored values.
    ui.txtLocalização->setText(g.textMatrix(linha, c::Localizacao));
    ui.txtDescrição->setText(g.textMatrix(linha, c::Descricao));
    ui.txtDescAbrev->setText(g.textMatrix(linha, c::DescAbreviada));
    const QString uso = g.textMatrix(linha, c::Uso);
    marcaUso(uso == locais::TextoUso(local::UsoGenerico)     ? 0
             : uso == locais::TextoUso(local::UsoExpedicao) ? 1
             : uso == locais::TextoUso(local::UsoProducao)  ? 2
                                                             : -1);
    // Any non-blank block cell counts as blocked.
    ui.chkBloqConsumo->setChecked(!g.textMatrix(linha, c::Consumo).trimmed().isEmpty());
    ui.chkBloqMRP->setChecked(!g.textMatrix(linha, c::MRP).trimmed().isEmpty());
    // The location is active only when its cell reads S; any other text checks the inactive box.
    ui.chkInativo->setChecked(g.textMatrix(linha, c::Ativa) != QLatin1String("S"));
    pintaRotulo(ui.txtCódigoEmpresa);
    ui.txtDescrição->setFocus(Qt::OtherFocusReason);
}

// --- grid ---------------------------------------------------------------------------------------

void frmTabZQLoc::escondeGrade()
{
    // Hidden and disabled together, so a previous owner's rows can be neither seen nor clicked
    // after the depositor changes.
    ui.grdconsulta->setVisible(false);
    ui.grdconsulta->setEnabled(false);
}

void frmTabZQLoc::CarregaLocalizacoes()
{
    Ampulheta ampulheta;
    Grade &g = *ui.grdconsulta;
    // The grid stays hidden while it is rebuilt, and stays hidden if PreencheGrade reports
    // failure.
    g.setVisible(false);
    g.clear();
    // The single remaining row is the title row; records are appended below it.
    g.setRows(1);
    const TabelaColunas &tabela = tabelaLocais();
    g.setCols(tabela.visiveis());
    ZeraColunasForm(1, *this, tabela.visiveis());
    SaidaConsulta saida(&g, font(), MedidaCelulas::ComoEscrita);
    tabela.escreveTitulos(saida);
    CacheConsulta cache;

    // Tells PreencheGrade to end with the partial-capacity text and with an empty row after the
    // filled ones.
    FimGrade fim;
    fim.textoCapacidade = TextoCapacidadeParcial;
    fim.linhaVazia = FimGrade::LinhaVazia::AposPreenchimento;
    if (!zq::PreencheGrade(g, [&] {
        dao::Recordset rs = sessao().banco().openRecordset(locais::LeituraLocaisDono(escopo(), dono()));
        int linha = 0;
        for (; !rs.eof(); rs.moveNext()) {
            // The row count grows ahead of each write: the third record sets four rows, the title
            // plus three, and is written at row 3.
            g.setRows(linha + 2);
            ++linha;
            namespace v = valorCadastroLocal;
            // The row holds display texts rather than raw values: descriptions lose trailing
            // blanks and the flags become the text shown.
            RegistrosEmMemoria registro(
                {{{v::Localizacao, rs.text(QStringLiteral("LOCALIZACAO"))},
                  {v::Uso, locais::TextoUso(rs.text(QStringLiteral("GENERICO")))},
                  {v::Consumo, locais::TextoBloqueio(rs.text(QStringLiteral("BLOQCONSUMO")))},
                  {v::MRP, locais::TextoBloqueio(rs.text(QStringLiteral("BLOQMRP")))},
                  {v::Ativa, locais::TextoAtiva(rs.text(QStringLiteral("STATUS")))},
                  {v::DescAbreviada, SemBrancosFinais(rs.text(QStringLiteral("DESC_ABREV")))},
                  {v::Descricao, SemBrancosFinais(rs.text(QStringLiteral("DESCRICAO")))}}});
            tabela.escreveEm(saida, linha, QStringLiteral("LO"), registro, cache);
        }
        }, fim))
        return;
    // The title row is frozen only after filling, and the cursor goes to row 1 when the grid has
    // any row beyond the title.
    g.setFixedRows(1);
    g.setFixedCols(0);
    if (g.rows() > 1) {
        g.setRow(1);
        g.setCol(0);
    }
    g.setEnabled(true);
    g.setVisible(true);
}

// --- clearing and browsing ----------------------------------------------------------------------

void frmTabZQLoc::marcaUso(int indice)
{
    // Auto-exclusion is switched off around each setChecked, because a checked auto-exclusive
    // button cannot be unchecked on its own; this lets index -1 clear all three.
    const QList<QRadioButton *> opcoes{ui.OptUso_0, ui.OptUso_1, ui.OptUso_2};
    for (int i = 0; i < opcoes.size(); ++i) {
        opcoes[i]->setAutoExclusive(false);
        opcoes[i]->setChecked(i == indice);
        opcoes[i]->setAutoExclusive(true);
    }
}

int frmTabZQLoc::usoMarcado() const
{
    // The first checked button wins, and -1 is returned when none is checked.
    if (ui.OptUso_0->isChecked())
        return 0;
    if (ui.OptUso_1->isChecked())
        return 1;
    if (ui.OptUso_2->isChecked())
        return 2;
    return -1;
}

void frmTabZQLoc::limpaCampos()
{
    escondeGrade();
    // The type returns to D and the use to generic; the location key and the depositor code are
    // left as they are.
    ui.txtTipoEmpresa->setText(QStringLiteral("D"));
    ui.lblNomeEmpresa->clear();
    ui.txtDescrição->clear();
    ui.txtDescAbrev->clear();
    ui.chkInativo->setChecked(false);
    ui.chkBloqConsumo->setChecked(false);
    ui.chkBloqMRP->setChecked(false);
    marcaUso(0);
}

QString frmTabZQLoc::chaveNavegacao()
{
    // The padded code is written back into the field before it becomes the browse key.
    const QString codigo = PreencheNumero(ui.txtCódigoEmpresa->text().trimmed(), 5);
    ui.txtCódigoEmpresa->setText(codigo);
    return codigo;
}

QString frmTabZQLoc::leituraVizinho(Sentido sentido, const QString &chave, bool) const
{
    // The key is the depositor code, so the neighbour is the next or previous owner, not the next
    // location.
    return locais::LeituraDonoVizinho(escopo(), TextoDonoLocal(chave), sentido == Sentido::Proximo);
}

JanelaCadastro::Limite frmTabZQLoc::limite(Sentido sentido) const
{
    // The bound goes into the depositor code, not into the frame's key (the location).
    return {sentido == Sentido::Proximo ? QStringLiteral("00000") : QStringLiteral("99999"), false, false};
}

void frmTabZQLoc::mostraVizinho(const dao::Recordset &rs)
{
    // Only the code is taken from the neighbour; its locations are loaded, and then the code is
    // checked silently.
    ui.txtCódigoEmpresa->setText(rs.text(QStringLiteral("ALOCA_DESC_STATUS")).mid(1, 5));
    CarregaLocalizacoes();
    valida(ui.txtCódigoEmpresa, ModoValidacao::Silencioso);
}

void frmTabZQLoc::semVizinho(Sentido sentido)
{
    // With no owner beyond, the code gets that direction's bound (for example 00000 after browsing
    // forward past the last owner) and is checked silently.
    ui.txtCódigoEmpresa->setText(limite(sentido).valor);
    valida(ui.txtCódigoEmpresa, ModoValidacao::Silencioso);
}

// --- writes -------------------------------------------------------------------------------------

bool frmTabZQLoc::consisteRegistro(Operacao op)
{
    // Both descriptions are padded to their widths, 80 and 20, and written back before any check
    // can refuse.
    ui.txtDescrição->setText(PreencheTexto(ui.txtDescrição->text(), 80));
    ui.txtDescAbrev->setText(PreencheTexto(ui.txtDescAbrev->text(), 20));
    if (!consisteCampos({ui.txtTipoEmpresa, ui.txtCódigoEmpresa, ui.txtLocalização}))
        return false;
    // A use must be selected; marcaUso(-1) after an unknown stored use leaves none checked.
    if (usoMarcado() < 0)
        return falha(QStringLiteral("Selecione uma opção de uso."), ui.OptUso_0);
    // Another station included or deleted the location since its check: the buttons stay as the
    // replay left them.
    if (op == Operacao::Inclusao && m_existe) {
        Aviso(TextoLocalJaCadastrado);
        return false;
    }
    if (op == Operacao::Alteracao && !m_existe) {
        Aviso(TextoLocalNaoPertence);
        return false;
    }
    return true;
}

locais::RegistroLocal frmTabZQLoc::registro() const
{
    locais::RegistroLocal r;
    r.localizacao = ui.txtLocalização->text();
    r.descricao = ui.txtDescrição->text();
    r.descAbrev = ui.txtDescAbrev->text();
    r.dono = dono();
    const int uso = usoMarcado();
    // An unselected use would be written as generic, but consisteRegistro refuses that case first.
    r.uso = uso == 1 ? local::UsoExpedicao : uso == 2 ? local::UsoProducao : local::UsoGenerico;
    r.bloqueado = ui.chkBloqConsumo->isChecked();
    r.bloqueioMrp = ui.chkBloqMRP->isChecked();
    r.inativo = ui.chkInativo->isChecked();
    return r;
}

QStringList frmTabZQLoc::comandos(Operacao op)
{
    switch (op) {
    case Operacao::Inclusao:
        // An inclusion and a change are single commands; for a delete, ExcluiLocal supplies the
        // whole list.
        return {locais::InsereLocal(escopo(), registro())};
    case Operacao::Alteracao:
        return {locais::AlteraLocal(escopo(), registro())};
    case Operacao::Exclusao:
        return locais::ExcluiLocal(escopo(), ui.txtLocalização->text(), dono());
    }
    return {};
}

QStringList frmTabZQLoc::guardasExclusao() const
{
    // One stock query for the location; contaEstoque runs only this first entry.
    return {locais::ContaEstoqueLocal(escopo(), ui.txtLocalização->text())};
}

QString frmTabZQLoc::textoExcluirAssociados() const
{
    return QStringLiteral("Código não pode ser excluído, há registros associados a ele.");
}

long long frmTabZQLoc::contaEstoque(Operacao op, bool *fatal)
{
    *fatal = false;
    try {
        const dao::Recordset rs = sessao().banco().openRecordset(guardasExclusao().constFirst());
        // No row, or a null TITULOS, counts as no stock.
        if (rs.isEmpty() || rs.isNull(QStringLiteral("TITULOS")))
            return 0;
        // The result is reduced to 0 or 1: any non-zero total means stock is present.
        return Decimal::deValor(rs.value(QStringLiteral("TITULOS"))).ehZero() ? 0 : 1;
    } catch (const std::exception &e) {
        PonteiroNormal ponteiro;
        *fatal = TrataErro(e, tratamento(op)) == Reacao::Fatal;
        return -1;
    }
}

JanelaCadastro::ResultadoGravacao frmTabZQLoc::grava(Operacao op)
{
    ResultadoGravacao r;
    bool fatal = false;
    // Only a change asks about stock before writing; an inclusion writes directly, and a delete is
    // examined after execution below.
    if (op == Operacao::Alteracao) {
        const long long estoque = contaEstoque(op, &fatal);
        if (estoque != 0) {
            // The status is preset for the early returns: a failed count leaves Fatal or Recusado,
            // and a no to the question leaves Recusado.
            r.status = fatal ? StatusGravacao::Fatal : StatusGravacao::Recusado;
            if (estoque < 0)
                return r;
            PonteiroNormal ponteiro;
            if (!Confirma(PerguntaEstoque))
                return r;
            r.status = StatusGravacao::Gravado;
        }
    }
    // executa's result replaces r, so the Gravado set after a yes only lets the flow reach this
    // call.
    r = executa(comandos(op), op);
    // The result is returned as it is on failure, for an inclusion, or when at least one row was
    // touched.
    if (!r.gravado() || op == Operacao::Inclusao || r.linhas > 0)
        return r;

    // The change or the delete found no row it could write: the location went meanwhile, or (a
    // delete) stock came in after the count. Nothing was written.
    r.status = StatusGravacao::Recusado;
    // Only a delete is recounted; a change goes straight to the not-found notice.
    const long long estoque = op == Operacao::Exclusao ? contaEstoque(op, &fatal) : 0;
    if (fatal) {
        r.status = StatusGravacao::Fatal;
        return r;
    }
    // A failed recount has already been reported through TrataErro, so no further notice is shown.
    if (estoque < 0)
        return r;
    PonteiroNormal ponteiro;
    // When stock is now present, the notice names it as the delete's refusal; otherwise the
    // location is gone or belongs to another owner.
    Aviso(estoque > 0 ? TextoLocalComEstoque : TextoLocalNaoPertence);
    return r;
}

void frmTabZQLoc::conclui(Operacao op, const ResultadoGravacao &resultado)
{
    // The grid is reloaded only after a write took effect, and before the frame's own completion
    // runs.
    if (resultado.gravado())
        CarregaLocalizacoes();
    JanelaCadastro::conclui(op, resultado);
}

}   // namespace zq
