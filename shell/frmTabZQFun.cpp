#include "shell/frmTabZQFun.h"

#include "ui_frmTabZQFun.h"

#include "core/db/Conversoes.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmGridAll.h"
#include "core/grid/GradeCelulas.h"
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
        ui->txtCódigo->setText(g->textMatrix(linha, 0));
        ui->txtDescrição->setText(g->textMatrix(linha, 1));
        ui->txtNome->setText(g->textMatrix(linha, 2));
        ui->txtModulo->setText(g->textMatrix(linha, 3));
    });
    g->defineOrdenacaoColunas(0, 3, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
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
        g.setCols(4);
        ZeraColunasForm(1, *this, 4);
        g.setRows(1);
        g.setFixedRows(0);
        g.setFixedCols(0);
        const QStringList titulos = {QStringLiteral("Função"), QStringLiteral("Descrição"), QStringLiteral("Nome"),
                                     QStringLiteral("Módulo")};
        for (int c = 0; c < 4; ++c) {
            AjustaCelulaForm(1, *this, 0, c, 1, titulos[c]);
            g.setText(titulos[c]);
        }
        const QVector<FuncaoCatalogo> linhas = LeCatalogo();
        for (const FuncaoCatalogo &f : linhas) {
            const int l = g.rows();
            g.setRows(l + 1);
            const QStringList textos = {f.funcao, f.descricao, f.nome, f.modulo};
            for (int c = 0; c < 4; ++c) {
                AjustaCelulaForm(1, *this, l, c, 1, textos[c]);
                // A caption with an access key is a menu group: shown underlined, without the mark.
                const bool grupo = c == 1 && f.descricao.contains(QLatin1Char('&'));
                g.setText(grupo ? TiraEComercial(f.descricao) : textos[c]);
                g.setCellFontUnderline(grupo);
            }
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
