#include "shell/frmTabZQFun.h"

#include "ui_frmTabZQFun.h"

#include "core/db/Conversoes.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/ColunasConsulta.h"
#include "core/grid/GradeCelulas.h"
#include "core/lookups/CacheConsulta.h"
#include "shell/CatalogoFuncoes.h"

namespace zq {

namespace {

// The width the four columns of the grid fill at least, in twips.
constexpr int LarguraGradeFuncoes = 10075;

// The text as read back from a field: first 'largura' characters of the guarded text, blank-filled.
void preencheCampo(QLineEdit *campo, int largura) { campo->setText(PreencheTexto(campo->text(), largura)); }

void tiraAspas(QLineEdit *campo)
{
    if (campo->text().contains(QLatin1Char('\'')))
        campo->setText(TiraAspas(campo->text()));
}

// The catalogue's columns: the function, its caption, its name, its module.
namespace colunaFuncao {
constexpr int Funcao = 0, Descricao = 1, Nome = 2, Modulo = 3, Total = 4;
}   // namespace colunaFuncao

// The record's names of a function's values.
namespace valorFuncao {
const QString Funcao = QStringLiteral("FUNCAO");
const QString Descricao = QStringLiteral("DESCRICAO");
const QString DescricaoMostrada = QStringLiteral("DESCRICAO_MOSTRADA");
const QString Nome = QStringLiteral("NOME");
const QString Modulo = QStringLiteral("MODULO");
}   // namespace valorFuncao

TabelaColunas montaFuncoes()
{
    namespace c = colunaFuncao;
    namespace v = valorFuncao;
    const auto e = Alinhamento::EsquerdaCentro;
    TabelaColunas t;
    t.grade(c::Total, 1)
        .titulo(0, c::Funcao, e, QStringLiteral("Função"))
        .titulo(0, c::Descricao, e, QStringLiteral("Descrição"))
        .titulo(0, c::Nome, e, QStringLiteral("Nome"))
        .titulo(0, c::Modulo, e, QStringLiteral("Módulo"));
    // The caption's column widens to the caption as stored, access-key mark and all; the cell
    // shows it without the mark.
    t.tipoLinha({QStringLiteral("FU"),
                 {{c::Funcao, e, Campo(v::Funcao)},
                  {c::Descricao, e, Campo(v::Descricao)},
                  {c::Descricao, e, Campo(v::DescricaoMostrada)},
                  {c::Nome, e, Campo(v::Nome)},
                  {c::Modulo, e, Campo(v::Modulo)}},
                 {}});
    t.ordena(c::Funcao, c::Modulo, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
    return t;
}

const TabelaColunas &tabelaFuncoes()
{
    static const TabelaColunas t = montaFuncoes();
    return t;
}

}   // namespace

frmTabZQFun::frmTabZQFun(QWidget *parent) : JanelaCadastro(parent), ui(std::make_unique<Ui::frmTabZQFun>())
{
    ui->setupUi(this);
    defineEntradaMenu(nullptr, QStringLiteral("111"));
    defineLegenda(QStringLiteral("Códigos de Funções do Sistema"), EmpresaNaLegenda::Nome15);

    chave(ui->txtCódigo, ui->lblCódigo).proximo({ui->txtDescrição}).seletor([this] { abreListaFuncoes(); });
    campo(ui->txtDescrição).proximo({ui->txtNome}).aoSair([this] { tiraAspas(ui->txtDescrição); });
    campo(ui->txtNome).proximo({ui->txtModulo}).aoSair([this] { tiraAspas(ui->txtNome); });
    campo(ui->txtModulo)
        .proximo({ui->cmdIncluir, ui->cmdAlterar, ui->cmdFim})
        .aoSair([this] { tiraAspas(ui->txtModulo); });
    ligaBotoes();

    Grade *g = ui->grdconsulta;
    ligaGrade(g, [this, g](int linha) {
        namespace c = colunaFuncao;
        ui->txtCódigo->setText(g->textMatrix(linha, c::Funcao));
        ui->txtDescrição->setText(g->textMatrix(linha, c::Descricao));
        ui->txtNome->setText(g->textMatrix(linha, c::Nome));
        ui->txtModulo->setText(g->textMatrix(linha, c::Modulo));
    });
    tabelaFuncoes().defineOrdenacao(*g);
}

frmTabZQFun::~frmTabZQFun() = default;

// --- the key cycle -------------------------------------------------------------------------------

bool frmTabZQFun::preparaChave(ModoValidacao)
{
    if (ui->txtCódigo->text().trimmed().isEmpty())
        return falha(TextoCodigoFuncaoInvalido);
    ui->txtCódigo->setText(ChaveFuncao(ui->txtCódigo->text()));
    return true;
}

QString frmTabZQFun::leituraChave() const { return LeituraFuncao(ui->txtCódigo->text()); }

void frmTabZQFun::mostraRegistro(const dao::Recordset &registro)
{
    const FuncaoCatalogo f = LinhaFuncao(registro);
    ui->txtCódigo->setText(f.funcao);
    ui->txtDescrição->setText(f.descricao);
    ui->txtNome->setText(f.nome);
    ui->txtModulo->setText(f.modulo);
}

void frmTabZQFun::chaveConferida(bool existe, ModoValidacao) { m_existe = existe; }

void frmTabZQFun::aoEntrarChave(QWidget *) { preencheGrade(); }

void frmTabZQFun::limpaCampos()
{
    ui->txtDescrição->clear();
    ui->txtNome->clear();
    ui->txtModulo->clear();
}

// --- browsing ------------------------------------------------------------------------------------

QString frmTabZQFun::chaveNavegacao()
{
    ui->txtCódigo->setText(ChaveFuncao(ui->txtCódigo->text()));
    return ui->txtCódigo->text();
}

QString frmTabZQFun::leituraVizinho(Sentido sentido, const QString &chave, bool inclusivo) const
{
    return LeituraFuncaoVizinha(sentido == Sentido::Anterior, chave, inclusivo);
}

JanelaCadastro::Limite frmTabZQFun::limite(Sentido sentido) const
{
    if (sentido == Sentido::Anterior)
        return {QStringLiteral("ZZZZZZZZ"), false, true};
    return {QString(8, QLatin1Char(' ')), false, true};
}

// --- writes --------------------------------------------------------------------------------------

bool frmTabZQFun::consisteRegistro(Operacao op)
{
    preencheCampo(ui->txtDescrição, 80);
    preencheCampo(ui->txtNome, 80);
    preencheCampo(ui->txtModulo, 80);
    if (!confereChave(ModoValidacao::Silencioso))
        return false;
    // A code that exists by now (typed anew after a look-up, or written by another station) is
    // not inserted twice.
    if (op == Operacao::Inclusao && m_existe)
        return falha(TextoRegistroDuplicado, ui->txtCódigo);
    if (ui->txtDescrição->text().trimmed().isEmpty())
        return falha(TextoDescricaoFuncaoEmBranco, ui->txtCódigo);
    return true;
}

QStringList frmTabZQFun::comandos(Operacao op)
{
    const FuncaoCatalogo f{ui->txtCódigo->text(), ui->txtDescrição->text(), ui->txtNome->text(), ui->txtModulo->text()};
    switch (op) {
    case Operacao::Inclusao:
        return {InsercaoFuncao(f)};
    case Operacao::Alteracao:
        return {AlteracaoFuncao(f)};
    case Operacao::Exclusao:
        return {ExclusaoFuncao(f.funcao)};
    }
    return {};
}

QStringList frmTabZQFun::guardasExclusao() const { return {ContagemConcessoesFuncao(ui->txtCódigo->text())}; }

QString frmTabZQFun::textoExclusaoRecusada() const { return TextoFuncaoComConcessoes; }

QString frmTabZQFun::textoExcluirAssociados() const { return TextoFuncaoExcluirAssociados; }

// --- grid and picker -------------------------------------------------------------------------------

void frmTabZQFun::preencheGrade()
{
    Ampulheta ampulheta;
    Grade &g = *ui->grdconsulta;
    g.setEnabled(false);
    g.setVisible(false);
    try {
        const TabelaColunas &tabela = tabelaFuncoes();
        g.setCols(tabela.visiveis());
        ZeraColunasForm(1, *this, tabela.visiveis());
        g.setRows(1);
        g.setFixedRows(0);
        g.setFixedCols(0);
        SaidaConsulta saida(&g, font(), MedidaCelulas::ComoEscrita);
        tabela.escreveTitulos(saida);
        CacheConsulta cache;
        const QVector<FuncaoCatalogo> linhas = LeCatalogo();
        for (const FuncaoCatalogo &f : linhas) {
            const int l = g.rows();
            g.setRows(l + 1);
            // A caption with an access key is a menu group: shown underlined, without the mark.
            const bool grupo = f.descricao.contains(QLatin1Char('&'));
            namespace v = valorFuncao;
            RegistrosEmMemoria registro({{{v::Funcao, f.funcao},
                                          {v::Descricao, f.descricao},
                                          {v::DescricaoMostrada, grupo ? TiraEComercial(f.descricao) : f.descricao},
                                          {v::Nome, f.nome},
                                          {v::Modulo, f.modulo}}});
            tabela.escreveEm(saida, l, QStringLiteral("FU"), registro, cache);
            saida.sublinhado(l, colunaFuncao::Descricao, grupo);
        }
        if (linhas.isEmpty())
            g.setRows(2);
    } catch (const std::exception &e) {
        if (TrataErro(e) == Reacao::Fatal)
            return;
    }
    if (g.rows() > 1) {
        g.setFixedRows(1);
        g.setFixedCols(1);
        g.setRow(1);
        CompletaLargura(g, 1, 4, LarguraGradeFuncoes);
        g.setCol(0);
        g.setEnabled(true);
        g.setVisible(true);
    }
}

void frmTabZQFun::abreListaFuncoes()
{
    AbreListaEscolha(QStringLiteral("Selecione um Código"),
                     QStringLiteral("SELECT FUNCAO as Codigo, DESCRICAO as Nome FROM ZYMZQMENUSEL ORDER BY FUNCAO "));
}

}   // namespace zq
