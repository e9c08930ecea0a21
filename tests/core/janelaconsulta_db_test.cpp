// The query window frame, on a small window of its own over the connection register: dates,
// ranges, options, the snapshot the report reads, the grid's capacity and the look-up cache.

#include "CapacidadeGrade.h"
#include "Digitacao.h"
#include "ScriptedMessages.h"
#include "ScriptedPrintDialog.h"
#include "SessaoTeste.h"

#include "core/db/FaixasSQL.h"
#include "core/dialogs/frmCalendar.h"
#include "core/forms/JanelaConsulta.h"
#include "core/lookups/CacheConsulta.h"
#include "platform/Dao.h"
#include "ui_frmConZQTeste.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zq;
using test::digita;
using test::foca;

void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Layout 0 lists the rows ("D"); layout 1 adds a total row ("T") after each user.
void PreencheTeste(SaidaConsulta &s, dao::Recordset &rs, int leiaute)
{
    QString anterior;
    int n = 0;
    auto total = [&] {
        if (leiaute == 1 && n > 0) {
            const int l = s.novaLinha(QStringLiteral("T"));
            s.celula(l, 0, 1, QStringLiteral("Total"));
            s.celula(l, 1, 7, QString::number(n));
        }
        n = 0;
    };
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.text(0) != anterior)
            total();
        anterior = rs.text(0);
        const int l = s.novaLinha(QStringLiteral("D"));
        s.celula(l, 0, 1, rs.text(0));
        s.celula(l, 1, 1, rs.text(1));
        ++n;
    }
    total();
}

class ConsultaTeste : public DefinicaoConsulta
{
public:
    QString principal(const InstantaneoConsulta &i) const override
    {
        return QStringLiteral("SELECT CODIGOMATRICULA, APLICACAO, DATAATUAL FROM INFOCONEX WHERE ")
               + FaixaTextoSQL(QStringLiteral("CODIGOMATRICULA"), i.texto(QStringLiteral("txtCodigoInicial")),
                               i.texto(QStringLiteral("txtCodigoFinal")), 15)
               + ECondicao(LimitesDataSQL(QStringLiteral("DATAATUAL"), i.texto(QStringLiteral("txtInicial")),
                                          i.texto(QStringLiteral("txtFinal")), i.servidor))
               + QStringLiteral(" ORDER BY 1, 2");
    }
    int leiaute(const InstantaneoConsulta &i) const override { return i.opcao(QStringLiteral("optResumo")) == 1 ? 1 : 0; }
    QStringList tabelasLidas() const override { return {QStringLiteral("INFOCONEX")}; }
    void montaGrade(SaidaConsulta &s, const InstantaneoConsulta &) const override
    {
        s.inicia(2, 1);
        s.celula(0, 0, 1, QStringLiteral("Usuário"));
        s.celula(0, 1, 1, QStringLiteral("Aplicativo"));
    }
    void preenche(SaidaConsulta &s, dao::Recordset &rs, const InstantaneoConsulta &i, CacheConsulta &) const override
    {
        PreencheTeste(s, rs, i.leiaute);
    }
    QString tituloRelatorio(const InstantaneoConsulta &) const override { return QStringLiteral("RELAÇÃO DE TESTE"); }
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override
    {
        return {{{1, QStringLiteral("PERÍODO: ") + DataCabecalho(i.texto(QStringLiteral("txtInicial")))
                         + QStringLiteral(" A ") + DataCabecalho(i.texto(QStringLiteral("txtFinal")))},
                 {40, i.leiaute == 1 ? QStringLiteral("TOTAIS") : QStringLiteral("DETALHE")}}};
    }
    int linhasCabecalho(const InstantaneoConsulta &) const override { return 5; }
    std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &l, const InstantaneoConsulta &) const override
    {
        if (l.tag == QLatin1String("T"))
            return {{{20, QStringLiteral("TOTAL: ") + l.textos.value(1)}}};
        return {{{1, l.textos.value(0)}, {20, l.textos.value(1)}}};
    }
};

class frmConZQTeste : public JanelaConsulta
{
public:
    // With `todosOsTipos` the band also holds a field of each other kind: a number, a free text
    // and a hidden type letter (which the SELECT does not read).
    explicit frmConZQTeste(bool todosOsTipos = false)
    {
        ui.setupUi(this);
        campoFaixa(ui.txtInicial, TipoCampoFaixa::Data);
        campoFaixa(ui.txtFinal, TipoCampoFaixa::Data);
        campoFaixa(ui.txtCodigoInicial, TipoCampoFaixa::Texto, 15);
        campoFaixa(ui.txtCodigoFinal, TipoCampoFaixa::Texto, 15, QString(15, QLatin1Char('Z')));
        if (todosOsTipos) {
            const auto novo = [this](const char *nome, int x) {
                auto *l = new QLineEdit(this);
                l->setObjectName(QString::fromLatin1(nome));
                l->setGeometry(x, 44, 70, 14);
                return l;
            };
            txtNumero = novo("txtNumero", 230);
            txtLivre = novo("txtLivre", 310);
            txtTipo = novo("txtTipo", 390);
            txtTipo->hide();
            campoFaixa(txtNumero, TipoCampoFaixa::Numero, 5, QStringLiteral("99999"));
            campoFaixa(txtLivre, TipoCampoFaixa::Livre);
            campoFaixa(txtTipo, TipoCampoFaixa::Tipo, 1, QStringLiteral("D"));
        }
        parFaixa(ui.txtInicial, ui.txtFinal);
        parFaixa(ui.txtCodigoInicial, ui.txtCodigoFinal, QStringLiteral("Usuário inicial maior que o final"));
        grupoOpcoes(QStringLiteral("optResumo"), {ui.optResumo_0, ui.optResumo_1});
        caixaMarcacao(ui.chkDetalhado);
        defineConsulta(std::make_unique<ConsultaTeste>());
        preparaConsulta(QStringLiteral("Consulta de Teste"), {});
        grade()->defineOrdenacao(0, OrdemTextoAsc, OrdemTextoDesc);
    }
    ::Ui::frmConZQTeste ui;
    QLineEdit *txtNumero = nullptr;
    QLineEdit *txtLivre = nullptr;
    QLineEdit *txtTipo = nullptr;
};

class JanelaConsultaTest : public test::SessaoTeste
{
protected:
    virtual bool todosOsTipos() const { return false; }

    void SetUp() override
    {
        SessaoTeste::SetUp();
        sessao().NomeEmpresaLogada = QStringLiteral("ARMAZENS GERAIS TESTE LTDA");
        const char *linhas[][3] = {{"ANA", "ZYM/ZQ", "2024-02-01 08:00:00"},
                                   {"ANA", "ZYM/ZX", "2024-02-03 08:00:00"},
                                   {"BETO", "ZYM/ZQ", "2024-02-05 08:00:00"}};
        for (const auto &l : linhas)
            tdb->runSql(banco(), QStringLiteral("INSERT INTO InfoConex (CodigoMatricula, Aplicacao, Conexao, DataAtual) "
                                                "VALUES ('%1', '%2', '10.0.0.1', '%3');")
                                     .arg(QString::fromLatin1(l[0]).leftJustified(15), QString::fromLatin1(l[1]).leftJustified(15),
                                          QString::fromLatin1(l[2])));
        w = new frmConZQTeste(todosOsTipos());
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void TearDown() override
    {
        delete w;
        SessaoTeste::TearDown();
    }

    ::Ui::frmConZQTeste &ui() { return w->ui; }
    Grade &g() { return *w->grade(); }
    void clica(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    bool temFoco(QWidget *x) { return QTest::qWaitFor([x] { return QApplication::focusWidget() == x; }); }
    void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    QStringList tags()
    {
        QStringList t;
        for (int l = g().fixedRows(); l < g().rows(); ++l)
            t << g().textMatrix(l, 0).trimmed() + QLatin1Char('/') + TagLinhaGrade(g(), l);
        return t;
    }

    test::ScriptedMessages msgs;
    frmConZQTeste *w = nullptr;
};

class JanelaConsultaTodosOsTipos : public JanelaConsultaTest
{
protected:
    bool todosOsTipos() const override { return true; }
};

struct CasoData {
    const char *inicio;
    const char *fim;
    bool enterNoFim;
    const char *mensagem;     // "" when the check passes
    const char *foco;         // the control that has the focus afterwards
    const char *inicioDepois;
};

void PrintTo(const CasoData &c, std::ostream *os) { *os << c.inicio << "-" << c.fim; }

class DatasDaFaixa : public JanelaConsultaTest, public ::testing::WithParamInterface<CasoData>
{
};

}   // namespace

TEST_P(DatasDaFaixa, EnterChecksTheDate)
{
    const CasoData &c = GetParam();
    digita(ui().txtInicial, QString::fromLatin1(c.inicio));
    if (c.enterNoFim)
        digita(ui().txtFinal, QString::fromLatin1(c.fim));
    enter();
    EXPECT_EQ(msgs.lastText(), QString::fromUtf8(c.mensagem));
    if (*c.mensagem) {
        EXPECT_EQ(msgs.shown.last().tipo, TipoCaixa::Aviso);
    }
    EXPECT_TRUE(temFoco(w->findChild<QWidget *>(QString::fromLatin1(c.foco)))) << c.foco;
    EXPECT_EQ(ui().txtInicial->valor(), QString::fromLatin1(c.inicioDepois));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DatasDaFaixa,
    ::testing::Values(CasoData{"010189", "", false, "", "txtFinal", "01012089"},
                      CasoData{"010190", "", false, "", "txtFinal", "01011990"},
                      CasoData{"", "", false, "", "txtFinal", ""},
                      CasoData{"31022024", "", false, "Data inválida, formato incorreto", "txtInicial", "31022024"},
                      CasoData{"02022024", "01022024", true, "Data Final deve ser maior ou igual a data inicial", "txtFinal",
                               "02022024"},
                      CasoData{"31022024", "01032024", true, "Data inválida, formato incorreto", "txtInicial", "31022024"}));

TEST_F(JanelaConsultaTest, SixDigitDateGetsItsCenturyOnLeavingAndF2OnAnEmptyDateTakesTheServersDay)
{
    digita(ui().txtFinal, QStringLiteral("150399"));
    foca(ui().txtCodigoInicial);
    EXPECT_EQ(ui().txtFinal->valor(), QStringLiteral("15031999"));

    DefineHojeCalendario([] { return QDate(2024, 3, 15); });
    foca(ui().txtInicial);
    // The calendar opens on the day; Esc leaves it without a pick.
    QTimer::singleShot(50, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            QTest::keyClick(m, Qt::Key_Escape);
    });
    QTest::keyClick(ui().txtInicial, Qt::Key_F2);
    DefineHojeCalendario({});
    EXPECT_EQ(ui().txtInicial->valor(), QStringLiteral("15032024"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
}

// PostgreSQL plans a table it holds no statistics of on guesses: the consult gathers them first
// for the tables its definition reads (on SQLite the connection keeps its own).
TEST_F(JanelaConsultaTest, AConsultOnPostgresGathersTheStatisticsItsTablesLack)
{
    const bool postgres = tdb->engine() == test::TestEngine::Postgres;
    const auto estatisticas = [&] {
        return postgres ? banco().openRecordset(QStringLiteral("SELECT COUNT(*) FROM pg_stats WHERE tablename = 'infoconex'"))
                              .value(0)
                              .toInt()
                        : 0;
    };
    ASSERT_EQ(estatisticas(), 0);
    clica(ui().cmdConsultar);
    EXPECT_EQ(tags(), QStringList({"ANA/D", "ANA/D", "BETO/D"}));
    EXPECT_TRUE(msgs.shown.isEmpty());
    if (postgres) {
        EXPECT_GT(estatisticas(), 0);
    }
}

TEST_F(JanelaConsultaTest, OptionsBeforeAndAfterAConsultAndTheSnapshotTheReportReads)
{
    // Before any consult an option only moves to "&Consultar".
    clica(ui().optResumo_1);
    EXPECT_TRUE(temFoco(ui().cmdConsultar));
    EXPECT_FALSE(g().isVisible());
    clica(ui().optResumo_0);

    digita(ui().txtInicial, QStringLiteral("01022024"));
    digita(ui().txtFinal, QStringLiteral("03022024"));
    clica(ui().cmdConsultar);
    EXPECT_EQ(tags(), QStringList({"ANA/D", "ANA/D"}));
    EXPECT_TRUE(ui().cmdImprimir->isEnabled());

    // A changed band field takes the result off the screen; the next consult brings one back.
    ui().txtFinal->defineValor(QString());
    EXPECT_FALSE(g().isVisible());
    EXPECT_FALSE(ui().cmdImprimir->isEnabled());
    clica(ui().cmdConsultar);
    EXPECT_EQ(tags(), QStringList({"ANA/D", "ANA/D", "BETO/D"}));

    // With a result on screen an option consults again at once, in its layout.
    clica(ui().optResumo_1);
    EXPECT_EQ(tags(), QStringList({"ANA/D", "ANA/D", "Total/T", "BETO/D", "Total/T"}));
    EXPECT_EQ(w->instantaneo().leiaute, 1);

    // A sort by a title click carries each row's kind along.
    g().ordena(0, OrdemTextoDesc);
    EXPECT_EQ(tags(), QStringList({"Total/T", "Total/T", "BETO/D", "ANA/D", "ANA/D"}));
    g().ordena(0, OrdemTextoAsc);

    // The report prints the layout the grid holds.
    test::ScriptedPrintDialog dialogo;
    clica(ui().cmdImprimir);
    const QStringList p = dialogo.recorder->paginas().value(0);
    ASSERT_GE(p.size(), 6);
    EXPECT_EQ(p[3], QStringLiteral("PERÍODO: 1/02/2024 A ").leftJustified(39) + QStringLiteral("TOTAIS"));
    EXPECT_TRUE(p.contains(QString(19, QLatin1Char(' ')) + QStringLiteral("TOTAL: 2")));
    EXPECT_FALSE(p.contains(TextoRelatorioCortado));
    EXPECT_TRUE(temFoco(ui().cmdFim));

    // A re-run refused by the band: the date typed already took the result away.
    digita(ui().txtInicial, QStringLiteral("31022024"));
    EXPECT_FALSE(g().isVisible());
    EXPECT_FALSE(ui().cmdImprimir->isEnabled());
    clica(ui().optResumo_0);
    EXPECT_TRUE(temFoco(ui().cmdConsultar));
    clica(ui().cmdConsultar);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Data inválida, formato incorreto"));
    EXPECT_EQ(w->instantaneo().leiaute, 1);

    // "&Limpar": options back to 0 without a consult, the grid hidden.
    clica(ui().cmdLimpar);
    EXPECT_TRUE(ui().optResumo_0->isChecked());
    EXPECT_FALSE(g().isVisible());
    EXPECT_EQ(ui().txtInicial->valor(), QString());
    EXPECT_TRUE(temFoco(ui().txtInicial));
}

// After a consult a change of any band field, of any kind, typed or written as a pick writes it,
// takes the result off the screen with "&Imprimir" and "&Gera Arq.": nothing prints or exports
// a result the band no longer asks for. Entering a field (whose look takes the trailing blanks
// off a padded code) changes nothing the band asks for, and hides nothing.
TEST_F(JanelaConsultaTodosOsTipos, AnyBandFieldChangedAfterAConsultHidesTheResult)
{
    struct Caso {
        QLineEdit *campo;
        QString texto;
        bool digitado;   // typed over the field; otherwise written as a pick writes it
    };
    const Caso casos[] = {
        {ui().txtInicial, QStringLiteral("01022024"), true},
        {ui().txtFinal, QStringLiteral("29022024"), true},
        {ui().txtCodigoInicial, QStringLiteral("ANA"), true},
        {ui().txtCodigoFinal, QStringLiteral("B"), true},
        {ui().txtCodigoFinal, QStringLiteral("BETO"), false},
        {w->txtNumero, QStringLiteral("12"), true},
        {w->txtLivre, QStringLiteral("X"), true},
        {w->txtTipo, QStringLiteral("C"), false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString() + " " + c.texto.toStdString());
        clica(ui().cmdLimpar);
        clica(ui().cmdConsultar);
        ASSERT_TRUE(g().isVisible());
        ASSERT_TRUE(ui().cmdImprimir->isEnabled());
        ASSERT_TRUE(ui().cmdGeraArq->isEnabled());
        if (c.digitado) {
            foca(c.campo);
            EXPECT_TRUE(g().isVisible()) << "entering the field changes nothing";
            QTest::keyClicks(c.campo, c.texto);
        } else {
            EscreveTexto(c.campo, c.texto);
        }
        EXPECT_FALSE(g().isVisible());
        EXPECT_FALSE(g().isEnabled());
        EXPECT_FALSE(ui().cmdImprimir->isEnabled());
        EXPECT_FALSE(ui().cmdGeraArq->isEnabled());
        EXPECT_TRUE(ui().cmdConsultar->isEnabled());
    }
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST_F(JanelaConsultaTest, AResultCutByTheGridsCapacityPrintsItsCutLine)
{
    test::CapacidadeGrade capacidade(3 * 3);   // title row and two data rows of 3 columns
    clica(ui().cmdConsultar);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
    EXPECT_EQ(msgs.shown[0].texto, TextoCapacidadeConsulta);
    EXPECT_EQ(g().rows(), 3);
    EXPECT_TRUE(g().isVisible());
    EXPECT_TRUE(ui().cmdImprimir->isEnabled());
    EXPECT_TRUE(ui().cmdGeraArq->isEnabled());
    EXPECT_TRUE(w->instantaneo().cortada);
    test::ScriptedPrintDialog dialogo;
    clica(ui().cmdImprimir);
    const QStringList p = dialogo.recorder->paginas().value(0);
    ASSERT_FALSE(p.isEmpty());
    EXPECT_EQ(p.last(), TextoRelatorioCortado);
}

TEST_F(JanelaConsultaTest, TheCacheReadsEachCompanyOnceFoundOrNotUntilCleared)
{
    tdb->runSql(banco(), "INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO, AEMPR_RAZAO_SOCIAL, AEMPR_NOME_ABREV) "
                         "VALUES ('D', '00001', 'DEPOSITANTE UM LTDA', 'DEP UM');");
    CacheConsulta cache;
    EXPECT_EQ(cache.nomeEmpresa(QStringLiteral("D"), QStringLiteral("00001")), QStringLiteral("DEPOSITANTE UM LTDA"));
    EXPECT_EQ(cache.nomeEmpresa(QStringLiteral("D"), QStringLiteral("00002")), QString());
    banco().execute("DELETE FROM SUPAEMPR");
    tdb->runSql(banco(), "INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO, AEMPR_RAZAO_SOCIAL, AEMPR_NOME_ABREV) "
                         "VALUES ('D', '00002', 'DEPOSITANTE DOIS LTDA', 'DEP DOIS');");
    // Within a consult (one snapshot) the first answer is kept, the empty one as well.
    EXPECT_EQ(cache.nomeEmpresa(QStringLiteral("D"), QStringLiteral("00001")), QStringLiteral("DEPOSITANTE UM LTDA"));
    EXPECT_EQ(cache.nomeEmpresa(QStringLiteral("D"), QStringLiteral("00002")), QString());
    // The next consult asks again.
    cache.limpa();
    EXPECT_EQ(cache.nomeEmpresa(QStringLiteral("D"), QStringLiteral("00001")), QString());
    EXPECT_EQ(cache.nomeEmpresa(QStringLiteral("D"), QStringLiteral("00002")), QStringLiteral("DEPOSITANTE DOIS LTDA"));
}
