/*
 * Keeps the company-access pairs of one user on the register frame. The user field is checked by a
 * CampoUsuario, and the company code is the key. preparaChave validates the company, leituraChave
 * builds the pair's read, and chaveConferida records whether it exists so that consisteRegistro
 * can refuse a duplicate insert. preencheGrade rebuilds the grid of the user's companies from
 * LeituraGradeAcessos through a shared column table. It runs on entering the user field, on user
 * text changes and after every write. Clicking a grid row copies its company into the key.
 */
#include "shell/frmTabZQPerEmp.h"

#include "core/db/Conversoes.h"
#include "ui_frmTabZQPerEmp.h"

#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/ColunasConsulta.h"
#include "core/grid/GradeCelulas.h"
#include "core/lookups/CacheConsulta.h"
#include "shell/Autorizacoes.h"
#include "shell/ChecagemUsuario.h"

namespace zq {

namespace {

// The width columns 0 to 3 of the grid fill at least, in twips.
constexpr int LarguraGradeEmpresas = 8335;

// The user's companies: the company, its name, who gave the access and when; hidden: the date's
// sort key.
namespace colunaAcesso {
// ChaveData is the fifth, hidden column, so Total counts five columns while only the first four
// get titles.
constexpr int Empresa = 0, Nome = 1, Matricula = 2, Data = 3, ChaveData = 4, Total = 5;
}   // namespace colunaAcesso

// The record's names of an access's values.
namespace valorAcesso {
const QString Empresa = QStringLiteral("EMPRESA");
const QString Nome = QStringLiteral("NOME");
const QString Matricula = QStringLiteral("MATRICULA");
const QString Data = QStringLiteral("DATAATUAL");
// Holds the date as yyyyMMdd digits so the Data column can sort on it numerically.
const QString ChaveData = QStringLiteral("#DATAATUAL");
}   // namespace valorAcesso

TabelaColunas montaAcessos()
{
    namespace c = colunaAcesso;
    namespace v = valorAcesso;
    const auto e = Alinhamento::EsquerdaCentro, m = Alinhamento::CentroCentro;
    TabelaColunas t;
    t.grade(c::Total, 1)
        .titulo(0, c::Empresa, e, QStringLiteral("Empresa"))
        .titulo(0, c::Nome, e, QStringLiteral("Descrição"))
        .titulo(0, c::Matricula, e, QStringLiteral("Matr. Atual."))
        .titulo(0, c::Data, m, QStringLiteral("Data"));
    // Row type "AC" is the name preencheGrade passes to escreveEm for every data row.
    t.tipoLinha({QStringLiteral("AC"),
                 {{c::Empresa, e, Campo(v::Empresa)},
                  {c::Nome, e, Campo(v::Nome)},
                  {c::Matricula, e, Campo(v::Matricula)},
                  {c::Data, m, Campo(v::Data), MedidaFixa(QStringLiteral("99/99/9999"))},
                  {.coluna = c::ChaveData, .valor = Campo(v::ChaveData), .semAlargar = true}},
                 {}});
    // Text columns on their text; the date on its hidden key, the latest first.
    t.ordena(c::Empresa, c::Matricula, OrdemTextoExatoDesc, OrdemTextoExatoAsc)
        .ordena(c::Data, c::Data, OrdemNumericaDesc, OrdemNumericaAsc, c::ChaveData);
    return t;
}

const TabelaColunas &tabelaAcessos()
{
    // Built on first use and shared by every instance and every reload.
    static const TabelaColunas t = montaAcessos();
    return t;
}

}   // namespace

frmTabZQPerEmp::frmTabZQPerEmp(QWidget *parent) : JanelaCadastro(parent), ui(std::make_unique<Ui::frmTabZQPerEmp>())
{
    ui->setupUi(this);
    defineEntradaMenu(nullptr, QStringLiteral("113"));
    defineLegenda(QStringLiteral("Permissão de Acesso a Empresas"), EmpresaNaLegenda::Nome15);
    regraRotulos(RegraRotulos::SoFoco);

    // The user is the first key part. Its check and both pickers go through m_usuario, which the
    // lambdas dereference only when called, after the constructor has made it.
    parteChave(ui->txtMatricula, ui->lblMatricula)
        .checa([this](ModoValidacao) { return m_usuario->checa(); })
        .proximo({ui->txtCódigoEmpresa})
        .seletor([this] { m_usuario->abreLista(QStringLiteral("Selecione uma Matrícula"), ListaUsuariosAtivos()); })
        .seletor([this] {
            m_usuario->abreLista(QStringLiteral("Selecione uma Matrícula com permissão para a Empresa atual"),
                              ListaUsuariosComAcesso());
        }, Qt::Key_F3);
    chave(ui->txtCódigoEmpresa, ui->lblCódigoEmpresa)
        .proximo({ui->cmdIncluir, ui->cmdAlterar, ui->cmdFim})
        .seletor([] { AbreListaEscolha(QStringLiteral("Selecione uma Empresa "), ListaEmpresas()); })
        .seletor([] {
            AbreListaEscolha(QStringLiteral("Selecione uma Empresa com permissão previamente cadastrada"),
                             ListaEmpresasComAcesso());
        }, Qt::Key_F3);
    ligaBotoes();

    // Every change of the user text shows that user's rows, but the one a user pick writes.
    m_usuario = std::make_unique<CampoUsuario>(*this, ui->txtMatricula, ui->lblNomeUsuario, [this] { preencheGrade(); });

    Grade *g = ui->grdconsulta;
    // A row click fills the key field and the description from that row's first two columns.
    ligaGrade(g, [this, g](int linha) {
        ui->txtCódigoEmpresa->setText(g->textMatrix(linha, colunaAcesso::Empresa));
        ui->lblDescrição->setText(g->textMatrix(linha, colunaAcesso::Nome));
    });
    tabelaAcessos().defineOrdenacao(*g);
}

frmTabZQPerEmp::~frmTabZQPerEmp() = default;

// --- the key cycle -------------------------------------------------------------------------------

bool frmTabZQPerEmp::preparaChave(ModoValidacao)
{
    // Cleared first so a failed company never leaves the previous company's name shown.
    ui->lblDescrição->clear();
    if (ui->txtCódigoEmpresa->text().trimmed().isEmpty())
        return falha(autorizacao::TextoEmpresaInvalida);
    // The typed code is replaced by its key form before the read, and the lookup uses the replaced
    // text.
    ui->txtCódigoEmpresa->setText(ChaveEmpresa(ui->txtCódigoEmpresa->text()));
    const dao::Recordset rs = sessao().banco().openRecordset(LeituraEmpresaUnidades(ui->txtCódigoEmpresa->text()));
    if (rs.isEmpty())
        return falha(autorizacao::TextoEmpresaNaoCadastrada);
    ui->lblDescrição->setText(SemBrancosFinais(rs.text(QStringLiteral("NOMEABREV"))));
    return true;
}

QString frmTabZQPerEmp::leituraChave() const
{
    // The read is keyed on both company and user, so the same company under another user is a
    // different record.
    return LeituraAcesso(ui->txtCódigoEmpresa->text(), ui->txtMatricula->text());
}

void frmTabZQPerEmp::mostraRegistro(const dao::Recordset &registro)
{
    // Only the company code is taken from the record; the user field stays as typed.
    ui->txtCódigoEmpresa->setText(registro.text(QStringLiteral("CODIGOEMP")));
}

// Kept for consisteRegistro, which refuses an insert when the last lookup found the pair.
void frmTabZQPerEmp::chaveConferida(bool existe, ModoValidacao) { m_existe = existe; }

void frmTabZQPerEmp::aoEntrarChave(QWidget *campo)
{
    if (campo == ui->txtMatricula)
        preencheGrade();
}

void frmTabZQPerEmp::limpaCampos()
{
    ui->lblNomeUsuario->clear();
    ui->lblDescrição->clear();
}

// --- writes --------------------------------------------------------------------------------------

bool frmTabZQPerEmp::consisteRegistro(Operacao op)
{
    if (!consisteCampos())
        return false;
    // A pair that exists by now (typed anew after a look-up, or written by another station) is
    // not inserted twice.
    if (op == Operacao::Inclusao && m_existe)
        return falha(TextoRegistroDuplicado, ui->txtCódigoEmpresa);
    return true;
}

QStringList frmTabZQPerEmp::comandos(Operacao op)
{
    const QString empresa = ui->txtCódigoEmpresa->text();
    const QString matricula = ui->txtMatricula->text();
    switch (op) {
    case Operacao::Inclusao:
        // Insert and change both stamp the grant date from DataConcessao. Delete needs only the
        // pair.
        return {InsercaoAcesso(empresa, matricula, DataConcessao())};
    case Operacao::Alteracao:
        return {AlteracaoAcesso(empresa, matricula, DataConcessao())};
    case Operacao::Exclusao:
        return {ExclusaoAcesso(empresa, matricula)};
    }
    // Reached only by an Operacao value outside the three cases, and yields no commands.
    return {};
}

QString frmTabZQPerEmp::textoExcluirAssociados() const { return autorizacao::TextoAcessoExcluirAssociados; }

void frmTabZQPerEmp::conclui(Operacao op, const ResultadoGravacao &resultado)
{
    // The grid is read before the base conclusion, so it already shows the written pair.
    preencheGrade();
    JanelaCadastro::conclui(op, resultado);
}

// --- grid and pickers ------------------------------------------------------------------------------

void frmTabZQPerEmp::preencheGrade()
{
    Ampulheta ampulheta;
    Grade &g = *ui->grdconsulta;
    // The grid stays hidden and disabled while it is rebuilt row by row.
    g.setEnabled(false);
    g.setVisible(false);
    try {
        // Starts from the single title row with nothing fixed. The first record lands in row 1,
        // because each record is written at the row count before growth.
        g.setRows(1);
        g.setFixedRows(0);
        g.setFixedCols(0);
        const TabelaColunas &tabela = tabelaAcessos();
        g.setCols(tabela.visiveis());
        ZeraColunasForm(1, *this, tabela.visiveis());
        SaidaConsulta saida(&g, font(), MedidaCelulas::ComoEscrita);
        tabela.escreveTitulos(saida);
        CacheConsulta cache;
        dao::Recordset rs = sessao().banco().openRecordset(LeituraGradeAcessos(ui->txtMatricula->text()));
        for (; !rs.eof(); rs.moveNext()) {
            const int l = g.rows();
            g.setRows(l + 1);
            const QDate data = DataLida(rs.value(QStringLiteral("DATAATUAL")));
            namespace v = valorAcesso;
            RegistrosEmMemoria registro(
                {{{v::Empresa, rs.text(QStringLiteral("Empresa"))},
                  {v::Nome, SemBrancosFinais(rs.text(QStringLiteral("Nome")))},
                  {v::Matricula, SemBrancosFinais(rs.text(QStringLiteral("Matricula")))},
                  {v::Data, data.isValid() ? TextoDataBarras(data) : QString(10, QLatin1Char(' '))},
                  {v::ChaveData, data.isValid() ? data.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000")}}});
            tabela.escreveEm(saida, l, QStringLiteral("AC"), registro, cache);
        }
    } catch (const std::exception &e) {
        // A fatal error returns with the grid still hidden and disabled and no signal. Any other
        // error keeps the rows read so far and finishes the layout.
        if (TrataErro(e) == Reacao::Fatal)
            return;
    }
    // An empty result still gets one blank body row under the fixed title row.
    if (g.rows() < 2)
        g.setRows(2);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setRow(1);
    CompletaLargura(g, 1, 4, LarguraGradeEmpresas);
    g.setCol(0);
    g.setEnabled(true);
    g.setVisible(true);
    // Sent only when the rebuild reaches its end.
    emit gradePreenchida();
}

}   // namespace zq
