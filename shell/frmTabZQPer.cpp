#include "shell/frmTabZQPer.h"

#include "ui_frmTabZQPer.h"

#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Botoes.h"
#include "core/grid/GradeCelulas.h"
#include "shell/Autorizacoes.h"
#include "shell/ChecagemUsuario.h"
#include "shell/frmTabZQPerCop.h"

namespace zq {

namespace {

// The width columns 0 to 5 of the grid fill at least, in twips.
constexpr int LarguraGradePermissoes = 14395;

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
        ui->txtFunção->setText(g->textMatrix(linha, 0));
        ui->txtDescrição->setText(g->textMatrix(linha, 2));
    });
    for (int c : {0, 1, 2, 4, 5})
        g->defineOrdenacao(c, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
    g->defineOrdenacao(3, OrdemNumericaAsc, OrdemNumericaDesc, 6);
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
        g.setCols(7);
        ZeraColunasForm(1, *this, 7);
        const QStringList titulos = {QStringLiteral("Função"),      QStringLiteral("Descrição"),
                                     QStringLiteral("Observação"),  QStringLiteral("Data Atual."),
                                     QStringLiteral("Matr. Atual."), QStringLiteral("Módulo")};
        for (int c = 0; c < titulos.size(); ++c) {
            AjustaCelulaForm(1, *this, 0, c, c == 3 ? 4 : 1, titulos[c]);
            g.setText(titulos[c]);
        }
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
            const QStringList textos = {rs.text(QStringLiteral("CFUNCAO")),
                                        descricao,
                                        SemBrancosFinais(rs.text(QStringLiteral("OBSERVACAO"))),
                                        data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                        SemBrancosFinais(rs.text(QStringLiteral("MATRATUAL"))),
                                        SemBrancosFinais(rs.text(QStringLiteral("MODULO")))};
            for (int c = 0; c < textos.size(); ++c) {
                AjustaCelulaForm(1, *this, l, c, c == 3 ? 4 : 1, textos[c]);
                g.setText(textos[c]);
                g.setCellFontUnderline(c == 1 && grupo);
            }
            g.setTextMatrix(l, 6, data.isValid() ? data.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000"));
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
