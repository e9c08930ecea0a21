// The system's request to end the program (SIGTERM at a shutdown or a desktop logout, SIGHUP)
// ends it whatever is open: the logged-in program holds its register row and a run's lock row,
// a box or a picker is open above the main window, and the request arrives. The process ends
// within a few seconds with the ordinary end's code, and both rows are gone, as after "&Sair".
// The program runs in a process of its own, started by the test in the test's database.

#include "JanelaPrincipalTeste.h"
#include "ProcessoFilho.h"

#include "core/forms/Mensagens.h"
#include "shell/Inicio.h"
#include "shell/mdiMain.h"
#include "stock/Bloqueios.h"
#include "stock/PostoEstoque.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <functional>

using namespace zq;

namespace {

// The variable that tells the process run by the test which case it is.
constexpr const char *VariavelCasoTermino = "ZQ_TESTE_TERMINO";
// The line the program writes as it raises the request: the monotonic clock's milliseconds.
const QString MarcaPedido = QStringLiteral("ZQ-PEDIDO-DE-TERMINO ");
const QString ItemTravado = QStringLiteral("AD-ARROZ5KG");

struct CasoTermino {
    const char *nome;
    const char *aberto;   // "caixa": an error box of the program; "seletor": the CEP register's picker
    int sinal;
};

const CasoTermino CasosTermino[] = {
    {"caixa-SIGTERM", "caixa", SIGTERM},
    {"seletor-SIGTERM", "seletor", SIGTERM},
    {"caixa-SIGHUP", "caixa", SIGHUP},
};

const CasoTermino *casoDoProcesso()
{
    const QByteArray nome = qgetenv(VariavelCasoTermino);
    for (const CasoTermino &c : CasosTermino)
        if (nome == c.nome)
            return &c;
    return nullptr;
}

int contaLinhas(dao::Database &db, const QString &sql) { return db.openRecordset(sql).text(0).trimmed().toInt(); }

const QString SqlRegistro = QStringLiteral("SELECT COUNT(*) FROM InfoConex WHERE CodigoMatricula = 'DEMO           '");
const QString SqlTrava = QStringLiteral("SELECT COUNT(*) FROM GRLALOCK WHERE TRIM(ALOCK_CHAVE_ARQ) = 'AD-ARROZ5KG'");

}   // namespace

TEST(Termino, TheSystemsRequestEndsTheProgramBehindABoxOrAPickerAndGivesBackItsRows)
{
    if (qEnvironmentVariableIsSet(VariavelCasoTermino))
        GTEST_SKIP() << "the process started by this test";
    for (const CasoTermino &caso : CasosTermino) {
        SCOPED_TRACE(caso.nome);
        test::TestDatabase base;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(VariavelCasoTermino), QString::fromLatin1(caso.nome));
        ambiente.insert(QString::fromLatin1(test::VariavelBancoDoTeste), base.connectString());
        const test::ProcessoFilho filho = test::RodaNoProcesso(QStringLiteral("TerminoNoProcesso.*"), ambiente, 120000);
        QElapsedTimer agora;
        agora.start();
        ASSERT_TRUE(filho.terminou) << "the program still runs after the request\n" << filho.saida.toStdString();

        const QRegularExpressionMatch m =
            QRegularExpression(QRegularExpression::escape(MarcaPedido) + QStringLiteral("(\\d+)")).match(filho.saida);
        ASSERT_TRUE(m.hasMatch()) << "the request was never raised\n" << filho.saida.toStdString();
        EXPECT_LT(agora.msecsSinceReference() - m.captured(1).toLongLong(), 5000) << "ended within a few seconds";
        EXPECT_EQ(filho.estado, QProcess::NormalExit) << filho.saida.toStdString();
        EXPECT_EQ(filho.codigo, 0) << "the ordinary end's code\n" << filho.saida.toStdString();
        EXPECT_FALSE(filho.saida.contains(QLatin1String("[  PASSED  ]")) || filho.saida.contains(QLatin1String("[  FAILED  ]")))
            << "no handler went on after the request\n" << filho.saida.toStdString();

        const std::unique_ptr<dao::Database> db = base.open();
        EXPECT_EQ(contaLinhas(*db, SqlRegistro), 0) << "the register row";
        EXPECT_EQ(contaLinhas(*db, SqlTrava), 0) << "the run's lock row";
    }
}

class TerminoNoProcesso : public test::JanelaPrincipalTeste
{
protected:
    void SetUp() override
    {
        if (!casoDoProcesso())
            GTEST_SKIP() << "run by Termino.TheSystemsRequestEndsTheProgramBehindABoxOrAPickerAndGivesBackItsRows";
        JanelaPrincipalTeste::SetUp();
    }

    // Once the modal window is the application's top one: the request raised at the program
    // itself, after the line that tells the test when.
    void pedeTerminoQuando(std::function<bool(QWidget *)> aberto, int sinal)
    {
        auto *espera = new QTimer(QCoreApplication::instance());
        espera->setInterval(10);
        QObject::connect(espera, &QTimer::timeout, espera, [espera, aberto, sinal] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || !aberto(modal))
                return;
            espera->stop();
            QElapsedTimer agora;
            agora.start();
            std::printf("%s%lld\n", qPrintable(MarcaPedido), static_cast<long long>(agora.msecsSinceReference()));
            std::fflush(stdout);
            std::raise(sinal);
        });
        espera->start();
    }
};

TEST_F(TerminoNoProcesso, EndsAtTheRequest)
{
    const CasoTermino &caso = *casoDoProcesso();
    defineMensagens(nullptr);   // Qt's own boxes
    Programa execucao;
    execucao.instalaPedidoDeTermino();
    mdiMain *janela = execucao.mostraJanelaPrincipal();
    janela->setGeometry(0, 0, 1280, 900);
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    ASSERT_EQ(contaLinhas(banco(), SqlRegistro), 1) << "the activation registers the station";

    // A run holds an item's lock, and stands between two statements behind the modal window.
    const PostoEstoque posto = PostoEstoque::daSessao();
    ConjuntoBloqueios travas(posto, programa::EntradaSaida);
    ASSERT_TRUE(travas.bloqueia({ItemTravado}));
    ASSERT_EQ(contaLinhas(banco(), SqlTrava), 1);

    if (QLatin1String(caso.aberto) == QLatin1String("caixa")) {
        pedeTerminoQuando([](QWidget *m) { return qobject_cast<QMessageBox *>(m) != nullptr; }, caso.sinal);
        Aviso(QStringLiteral("Não existe Ordem de Expedição na faixa informada com atendimento. Verifique e corrija"));
    } else {
        QWidget *cep = janela->abreJanela(QStringLiteral("mnuTabZQCEP"));
        ASSERT_NE(cep, nullptr);
        auto *campo = cep->findChild<QLineEdit *>(QStringLiteral("txtCEP"));
        ASSERT_NE(campo, nullptr);
        ASSERT_TRUE(esperaFocoEm(cep));
        campo->setFocus(Qt::OtherFocusReason);
        pedeTerminoQuando([](QWidget *m) { return m->objectName() == QLatin1String("frmBuscaCEP"); }, caso.sinal);
        QTest::keyClick(campo, Qt::Key_F2);
    }
    ADD_FAILURE() << "the program went on after the request";
}
