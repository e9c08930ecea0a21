// The query frame's report hooks on the print recorder: a margin per layout, a page per group
// numbered from 1, lines after the last row, the title's suffix at its column and a print refused
// before the dialog.

#include "ScriptedMessages.h"
#include "ScriptedPrintDialog.h"
#include "SessaoTeste.h"

#include "core/forms/JanelaConsulta.h"
#include "core/reports/Relatorio.h"
#include "platform/Dao.h"
#include "ui_frmConZQTeste.h"

#include <QRegularExpression>
#include <QTest>

using namespace zq;

namespace {

// Rows of users; each user starts a page numbered 1 (layout 1), and the report ends with a count.
class ConsultaGrupos : public DefinicaoConsulta
{
public:
    QString principal(const InstantaneoConsulta &) const override
    {
        return QStringLiteral("SELECT CODIGOMATRICULA, APLICACAO FROM INFOCONEX ORDER BY 1, 2");
    }
    int inicios = 0;

    int leiaute(const InstantaneoConsulta &i) const override { return i.opcao(QStringLiteral("optResumo")) == 1 ? 1 : 0; }
    void montaGrade(SaidaConsulta &s, const InstantaneoConsulta &) const override
    {
        s.inicia(2, 1);
        s.celula(0, 0, 1, QStringLiteral("Usuário"));
        s.celula(0, 1, 1, QStringLiteral("Aplicativo"));
    }
    void preenche(SaidaConsulta &s, dao::Recordset &rs, const InstantaneoConsulta &, CacheConsulta &) const override
    {
        for (; !rs.eof(); rs.moveNext()) {
            const int l = s.novaLinha(QStringLiteral("D"));
            s.celula(l, 0, 1, rs.text(0));
            s.celula(l, 1, 1, rs.text(1));
        }
    }
    QString tituloRelatorio(const InstantaneoConsulta &) const override { return QStringLiteral("GRUPOS"); }
    QString sufixoTitulo(const InstantaneoConsulta &) const override { return QStringLiteral("ORDEM"); }
    int colunaSufixoTitulo(const InstantaneoConsulta &) const override { return 20; }
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &) const override { return {}; }
    int linhasCabecalho(const InstantaneoConsulta &) const override { return 5; }
    std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &l, const InstantaneoConsulta &) const override
    {
        return {{{1, l.textos.value(0).trimmed()}, {20, l.textos.value(1).trimmed()}}};
    }
    int margemPagina(const InstantaneoConsulta &i) const override { return i.leiaute == 1 ? 3 : 1; }
    void iniciaRelatorio(const InstantaneoConsulta &) override
    {
        ++inicios;
        m_usuario.clear();
        m_linhas = 0;
    }
    int novaPaginaAntes(const LinhaGrade &l, const InstantaneoConsulta &i) override
    {
        const QString usuario = l.textos.value(0).trimmed();
        const bool nova = i.leiaute == 1 && !m_usuario.isEmpty() && usuario != m_usuario;
        m_usuario = usuario;
        ++m_linhas;
        return nova ? 1 : 0;
    }
    std::vector<LinhaImpressa> linhasFinais(const InstantaneoConsulta &) const override
    {
        return {{{1, QStringLiteral("LINHAS: ") + QString::number(m_linhas)}}};
    }

private:
    QString m_usuario;
    int m_linhas = 0;
};

class frmConZQGrupos : public JanelaConsulta
{
public:
    frmConZQGrupos()
    {
        ui.setupUi(this);
        campoFaixa(ui.txtInicial, TipoCampoFaixa::Data);
        campoFaixa(ui.txtFinal, TipoCampoFaixa::Data);
        campoFaixa(ui.txtCodigoInicial, TipoCampoFaixa::Texto, 15);
        campoFaixa(ui.txtCodigoFinal, TipoCampoFaixa::Texto, 15, QString(15, QLatin1Char('Z')));
        grupoOpcoes(QStringLiteral("optResumo"), {ui.optResumo_0, ui.optResumo_1});
        auto consulta = std::make_unique<ConsultaGrupos>();
        grupos = consulta.get();
        defineConsulta(std::move(consulta));
        preparaConsulta(QStringLiteral("Consulta de Grupos"), {});
    }
    ::Ui::frmConZQTeste ui;
    bool recusa = false;
    ConsultaGrupos *grupos = nullptr;

protected:
    bool checaImpressao(const InstantaneoConsulta &) override { return !recusa || falha(QStringLiteral("Recusada")); }
};

class RelatorioConsulta : public test::SessaoTeste
{
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        for (const char *u : {"ANA", "ANA", "BETO", "CAIO"})
            tdb->runSql(banco(), QStringLiteral("INSERT INTO InfoConex (CodigoMatricula, Aplicacao, Conexao, DataAtual) "
                                                "VALUES ('%1', 'APP%2', '10.0.0.1', '2024-02-01 08:00:00');")
                                     .arg(QString::fromLatin1(u).leftJustified(15))
                                     .arg(++n));
        w = new frmConZQGrupos;
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void TearDown() override
    {
        delete w;
        SessaoTeste::TearDown();
    }
    QList<QStringList> imprime(test::ScriptedPrintDialog &dialogo)
    {
        QTest::mouseClick(w->ui.cmdImprimir, Qt::LeftButton);
        return dialogo.recorder->paginas();
    }
    static QStringList numeros(const QList<QStringList> &paginas)
    {
        static const QRegularExpression re(QStringLiteral("PÁGINA :\\s*(\\d+)"));
        QStringList n;
        for (const QStringList &p : paginas)
            for (const QString &l : p)
                if (const auto m = re.match(l); m.hasMatch())
                    n << m.captured(1);
        return n;
    }

    int n = 0;
    test::ScriptedMessages msgs;
    frmConZQGrupos *w = nullptr;
};

}   // namespace

TEST_F(RelatorioConsulta, APagePerGroupNumberedFromOneAndATrailer)
{
    w->ui.optResumo_1->setChecked(true);
    QTest::mouseClick(w->ui.cmdConsultar, Qt::LeftButton);
    ASSERT_TRUE(w->ui.cmdImprimir->isEnabled());
    test::ScriptedPrintDialog dialogo;
    const QList<QStringList> paginas = imprime(dialogo);
    ASSERT_EQ(paginas.size(), 3);
    EXPECT_EQ(numeros(paginas), (QStringList{"1", "1", "1"}));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("ANA").leftJustified(19) + QStringLiteral("APP2")));
    EXPECT_EQ(paginas[2].last(), QStringLiteral("LINHAS: 4"));
    bool titulo = false;
    for (const QString &l : paginas[0])
        titulo = titulo || l.contains(QStringLiteral("GRUPOS").leftJustified(19) + QStringLiteral("ORDEM"));
    EXPECT_TRUE(titulo);
    // A second print starts from its own state again.
    test::ScriptedPrintDialog outro;
    EXPECT_EQ(imprime(outro).last().last(), QStringLiteral("LINHAS: 4"));
    EXPECT_EQ(w->grupos->inicios, 2);
}

TEST_F(RelatorioConsulta, TheMarginOfTheLayoutAndARefusedPrint)
{
    QTest::mouseClick(w->ui.cmdConsultar, Qt::LeftButton);
    test::ScriptedPrintDialog dialogo;
    const QList<QStringList> paginas = imprime(dialogo);
    ASSERT_EQ(paginas.size(), 1);   // layout 0: no page per group
    EXPECT_EQ(numeros(paginas), QStringList{"1"});

    w->recusa = true;
    test::ScriptedPrintDialog recusado;
    QTest::mouseClick(w->ui.cmdImprimir, Qt::LeftButton);
    EXPECT_EQ(recusado.shown, 0);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Recusada"));
    EXPECT_TRUE(recusado.recorder->paginas().isEmpty());
}
