#include "shell/frmTabZQPer.h"

#include "ui_frmTabZQPer.h"

#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Botoes.h"
#include "core/forms/ColunasConsulta.h"
#include "core/grid/GradeCelulas.h"
#include "core/lookups/CacheConsulta.h"
#include "shell/Autorizacoes.h"
#include "shell/ChecagemUsuario.h"
#include "shell/frmTabZQPerCop.h"

namespace zq {

namespace {

// The width columns 0 to 5 of the grid fill at least, in twips.
constexpr int LarguraGradePermissoes = 14395;

// The grants' columns: the function, its caption, the grant's note, its last change and who made
// it, the module; hidden: the change's sort key.
namespace colunaConcessao {
constexpr int Funcao = 0, Descricao = 1, Observacao = 2, Data = 3, Matricula = 4, Modulo = 5, ChaveData = 6, Total = 7;
}   // namespace colunaConcessao

// The record's names of a grant's values.
namespace valorConcessao {
const QString Funcao = QStringLiteral("CFUNCAO");
const QString Descricao = QStringLiteral("DESCFUNCAO");
const QString Observacao = QStringLiteral("OBSERVACAO");
const QString Data = QStringLiteral("DATAATUAL");
const QString Matricula = QStringLiteral("MATRATUAL");
const QString Modulo = QStringLiteral("MODULO");
const QString ChaveData = QStringLiteral("#DATAATUAL");
}   // namespace valorConcessao

TabelaColunas montaConcessoes()
{
    namespace c = colunaConcessao;
    namespace v = valorConcessao;
    const auto e = Alinhamento::EsquerdaCentro, m = Alinhamento::CentroCentro;
    TabelaColunas t;
    t.grade(c::Total, 1)
        .titulo(0, c::Funcao, e, QStringLiteral("Função"))
        .titulo(0, c::Descricao, e, QStringLiteral("Descrição"))
        .titulo(0, c::Observacao, e, QStringLiteral("Observação"))
        .titulo(0, c::Data, m, QStringLiteral("Data Atual."))
        .titulo(0, c::Matricula, e, QStringLiteral("Matr. Atual."))
        .titulo(0, c::Modulo, e, QStringLiteral("Módulo"));
    t.tipoLinha({QStringLiteral("CO"),
                 {{c::Funcao, e, Campo(v::Funcao)},
                  {c::Descricao, e, Campo(v::Descricao)},
                  {c::Observacao, e, Campo(v::Observacao)},
                  {c::Data, m, Campo(v::Data)},
                  {c::Matricula, e, Campo(v::Matricula)},
                  {c::Modulo, e, Campo(v::Modulo)},
                  {.coluna = c::ChaveData, .valor = Campo(v::ChaveData), .semAlargar = true}},
                 {}});
    // Text columns on their text; the change on its hidden key.
    t.ordena(c::Funcao, c::Observacao, OrdemTextoExatoDesc, OrdemTextoExatoAsc)
        .ordena(c::Matricula, c::Modulo, OrdemTextoExatoDesc, OrdemTextoExatoAsc)
        .ordena(c::Data, c::Data, OrdemNumericaAsc, OrdemNumericaDesc, c::ChaveData);
    return t;
}

const TabelaColunas &tabelaConcessoes()
{
    static const TabelaColunas t = montaConcessoes();
    return t;
}

}   // namespace

frmTabZQPer::frmTabZQPer(QWidget *parent) : JanelaCadastro(parent), ui(std::make_unique<Ui::frmTabZQPer>())
{
    ui->setupUi(this);
    defineEntradaMenu(nullptr, QStringLiteral("112"));
    defineLegenda(QStringLiteral("Cadastro de Autorizações"), EmpresaNaLegenda::Nome15);
    regraRotulos(RegraRotulos::SoFoco);

    parteChave(ui->txtMatricula, ui->lblMatricula)
        .checa([this](ModoValidacao) { return m_usuario->checa(); })
        .proximo({ui->txtFunção})
        .seletor([this] { m_usuario->abreLista(QStringLiteral("Selecione uma Matrícula"), ListaUsuariosAtivos()); })
        .seletor([this] {
            m_usuario->abreLista(QStringLiteral("Selecione uma Matrícula com autorizações"), ListaUsuariosComConcessoes());
        }, Qt::Key_F3);
    chave(ui->txtFunção, ui->lblFunção)
        .proximo({ui->txtDescrição})
        .seletor([] { AbreListaEscolha(QStringLiteral("Selecione uma Função"), ListaFuncoes()); })
        .seletor([] {
            AbreListaEscolha(QStringLiteral("Selecione uma Função previamente usada em autorizações"),
                             ListaFuncoesConcedidas());
        }, Qt::Key_F3);
    campo(ui->txtDescrição).proximo({ui->cmdIncluir, ui->cmdAlterar});
    ligaBotoes();
    conecta(ui->cmdExcluirT, [this] { excluiTodas(); });
    conecta(ui->cmdCopia, [this] { copia(); });

    // Every change of the user text shows that user's rows, but the one a user pick writes.
    m_usuario = std::make_unique<CampoUsuario>(*this, ui->txtMatricula, ui->lblNomeUsuario, [this] { preencheGrade(); });

    Grade *g = ui->grdconsulta;
    ligaGrade(g, [this, g](int linha) {
        ui->txtFunção->setText(g->textMatrix(linha, colunaConcessao::Funcao));
        ui->txtDescrição->setText(g->textMatrix(linha, colunaConcessao::Observacao));
    });
    tabelaConcessoes().defineOrdenacao(*g);
    ligaTodas(false);
}

frmTabZQPer::~frmTabZQPer() = default;

// --- the key cycle -------------------------------------------------------------------------------

bool frmTabZQPer::preparaChave(ModoValidacao)
{
    if (ui->txtFunção->text().trimmed().isEmpty())
        return falha(autorizacao::TextoFuncaoEmBranco);
    ui->txtFunção->setText(ChaveConcessao(ui->txtFunção->text()));
    return true;
}

QString frmTabZQPer::leituraChave() const { return LeituraConcessao(ui->txtMatricula->text(), ui->txtFunção->text()); }

void frmTabZQPer::mostraRegistro(const dao::Recordset &registro)
{
    ui->txtFunção->setText(registro.text(QStringLiteral("FUNCAO")));
    ui->txtDescrição->setText(SemBrancosFinais(registro.text(QStringLiteral("DESCRICAO"))));
}

void frmTabZQPer::chaveConferida(bool existe, ModoValidacao) { m_existe = existe; }

void frmTabZQPer::aoEntrarChave(QWidget *campo)
{
    if (campo == ui->txtMatricula && !m_copiaAberta)
        preencheGrade();
}

void frmTabZQPer::limpaCampos()
{
    ligaTodas(false);
    ui->lblNomeUsuario->clear();
    ui->txtDescrição->clear();
}

// --- writes --------------------------------------------------------------------------------------

bool frmTabZQPer::consisteRegistro(Operacao op)
{
    ui->txtDescrição->setText(PreencheTexto(TiraAspas(ui->txtDescrição->text()), 30));
    if (!consisteCampos())
        return false;
    // A grant that exists by now (typed anew after a look-up, or written by another station) is
    // not inserted twice.
    if (op == Operacao::Inclusao && m_existe)
        return falha(TextoRegistroDuplicado, ui->txtFunção);
    return true;
}

QStringList frmTabZQPer::comandos(Operacao op)
{
    const Concessao c{ui->txtMatricula->text(), ui->txtFunção->text(), ui->txtDescrição->text()};
    switch (op) {
    case Operacao::Inclusao:
        return {InsercaoConcessao(c, DataConcessao())};
    case Operacao::Alteracao:
        return {AlteracaoConcessao(c, DataConcessao())};
    case Operacao::Exclusao:
        return {ExclusaoConcessao(c.matricula, c.funcao)};
    }
    return {};
}

JanelaCadastro::ResultadoGravacao frmTabZQPer::grava(Operacao op)
{
    ligaTodas(false);
    return JanelaCadastro::grava(op);
}

void frmTabZQPer::conclui(Operacao, const ResultadoGravacao &)
{
    ligaTodas(true);
    ui->txtMatricula->setFocus(Qt::OtherFocusReason);
}

void frmTabZQPer::excluiTodas()
{
    if (!Confirma(autorizacao::TextoExcluirTodas)) {
        ui->txtMatricula->setFocus(Qt::OtherFocusReason);
        return;
    }
    DesabilitaNavegacao(this, QStringLiteral("N"));
    desabilitaManutencao();
    ligaTodas(false);
    ResultadoGravacao r;
    {
        Ampulheta ampulheta;
        r = executa({ExclusaoConcessoesUsuario(ui->txtMatricula->text())}, Operacao::Exclusao);
    }
    if (r.status == StatusGravacao::Fatal)
        return;
    HabilitaNavegacao(this, QStringLiteral("N"));
    ligaTodas(true);
    ui->txtMatricula->setFocus(Qt::OtherFocusReason);
}

void frmTabZQPer::copia()
{
    Ampulheta ampulheta;
    auto *filha = new frmTabZQPerCop(ui->txtMatricula->text(), ui->lblNomeUsuario->text());
    // The copy leaves the source's grants as they are: the grid is not read again on the way back.
    m_copiaAberta = true;
    connect(filha, &QObject::destroyed, this, [this] { m_copiaAberta = false; });
    abreFilha(filha, Devolucao::Simples);
}

// --- grid and pickers ------------------------------------------------------------------------------

void frmTabZQPer::ligaTodas(bool ligadas)
{
    ui->cmdCopia->setEnabled(ligadas);
    ui->cmdExcluirT->setEnabled(ligadas);
}

void frmTabZQPer::preencheGrade()
{
    Ampulheta ampulheta;
    Grade &g = *ui->grdconsulta;
    g.setEnabled(false);
    g.setVisible(false);
    try {
        g.setRows(1);
        g.setFixedRows(0);
        g.setFixedCols(0);
        const TabelaColunas &tabela = tabelaConcessoes();
        g.setCols(tabela.visiveis());
        ZeraColunasForm(1, *this, tabela.visiveis());
        SaidaConsulta saida(&g, font(), MedidaCelulas::ComoEscrita);
        tabela.escreveTitulos(saida);
        CacheConsulta cache;
        dao::Recordset rs = sessao().banco().openRecordset(LeituraGradeConcessoes(ui->txtMatricula->text()));
        for (; !rs.eof(); rs.moveNext()) {
            const int l = g.rows();
            g.setRows(l + 1);
            const QDate data = DataLida(rs.value(QStringLiteral("DATAATUAL")));
            QString descricao = SemBrancosFinais(rs.text(QStringLiteral("DESCFUNCAO")));
            // A caption with an access key is a menu group: shown underlined, without the mark.
            const bool grupo = descricao.contains(QLatin1Char('&'));
            if (grupo)
                TiraEComercial(descricao);
            namespace v = valorConcessao;
            RegistrosEmMemoria registro(
                {{{v::Funcao, rs.text(QStringLiteral("CFUNCAO"))},
                  {v::Descricao, descricao},
                  {v::Observacao, SemBrancosFinais(rs.text(QStringLiteral("OBSERVACAO")))},
                  {v::Data, TextoDataBarras(data)},
                  {v::Matricula, SemBrancosFinais(rs.text(QStringLiteral("MATRATUAL")))},
                  {v::Modulo, SemBrancosFinais(rs.text(QStringLiteral("MODULO")))},
                  {v::ChaveData, data.isValid() ? data.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000")}}});
            tabela.escreveEm(saida, l, QStringLiteral("CO"), registro, cache);
            saida.sublinhado(l, colunaConcessao::Descricao, grupo);
        }
    } catch (const std::exception &e) {
        if (TrataErro(e) == Reacao::Fatal)
            return;
    }
    const bool temLinhas = g.rows() > 1;
    if (!temLinhas)
        g.setRows(2);
    ligaTodas(temLinhas);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setRow(1);
    CompletaLargura(g, 5, 6, LarguraGradePermissoes);
    g.setCol(0);
    g.setEnabled(true);
    g.setVisible(true);
    emit gradePreenchida();
}

}   // namespace zq
