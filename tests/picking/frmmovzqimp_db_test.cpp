// The order import window on the demo database, driven by typing, Enter, F2 and clicks; the
// order files are written into a folder of the test's own.
//   Demo: unit 01; depositors 00001, 00002 and the inactive 00003; clients C 00001-00003;
//         carriers T 00001-00002.

#include "JanelaImportacaoTeste.h"
#include "tests/core/ChamadorTeste.h"

#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Menu.h"
#include "core/grid/Grade.h"
#include "core/lookups/Consultas.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QMdiSubWindow>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace zq;

static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString Pergunta = QStringLiteral("Deseja importar todos os arquivos no subdirectorio selecionado?.\n\r");

class ImportWindow : public test::JanelaImportacaoTeste
{
};

// A back-end with nowhere to print: a station without a printer.
class SemImpressora : public GravadorImpressao
{
public:
    bool podeImprimir() const override { return false; }
};

TEST_F(ImportWindow, OpensOnTheUnitWithItsCaptionDefaultsAndHints)
{
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Importação de Ordens de Expedição - DEMO (ARMAZENS GERAIS) - ")))
        << janela->windowTitle().toStdString();
    EXPECT_EQ(foco(), ui().txtUnidade);
    EXPECT_EQ(ui().txtTipoEmpresa->text(), QStringLiteral("D"));
    EXPECT_FALSE(ui().txtTipoEmpresa->isVisible());
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00000"));
    EXPECT_FALSE(ui().ChkImpNFS->isChecked());
    EXPECT_EQ(ui().File1->padrao(), QStringLiteral("*.TXT"));
    EXPECT_EQ(ui().lblComentário->text(), QStringLiteral("Informe o Código da Unidade da Empresa. F2- Consulta Unidades."));
    EXPECT_EQ(ui().cmdProcessar->text(), QStringLiteral("&Processar Arquivo Texto"));
    EXPECT_EQ(ui().cmdProcessar->statusTip(), QStringLiteral("Importa lançamentos do arquivo texto de previsão de vendas"));
    EXPECT_EQ(ui().cmdLimpar->statusTip(), QStringLiteral("Limpa as ocorrências de processamento."));
    EXPECT_EQ(ui().cmdFim->statusTip(), QStringLiteral("Termina o programa"));
    // Tab order: unit, depositor, volume, folder, file, the three buttons.
    const QList<QWidget *> ordem{ui().txtUnidade, ui().txtCódigoEmpresa, ui().Drive1, ui().Dir1,
                                 ui().File1,      ui().cmdProcessar,      ui().cmdLimpar, ui().cmdFim};
    for (int i = 1; i < ordem.size(); ++i) {
        QWidget *w = ordem[i - 1]->nextInFocusChain();
        while (w != ordem[i] && (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus)))
            w = w->nextInFocusChain();
        EXPECT_EQ(w, ordem[i]) << i;
    }
}

TEST_F(ImportWindow, FieldChecks)
{
    struct Passo {
        const char *nome;
        QLineEdit *campo;
        QString texto;
        QString mensagem;   // empty: no box
        QWidget *foco;
        QString escrito;    // what the field holds afterwards
    };
    const QList<Passo> passos{
        {"blank unit", ui().txtUnidade, QString(), QStringLiteral("Unidade inválida. Não pode estar em branco"), ui().txtUnidade, QString()},
        {"unknown unit", ui().txtUnidade, QStringLiteral("77"), QStringLiteral("Unidade não cadastrada. Verifique e corrija"), ui().txtUnidade,
         QStringLiteral("77      ")},
        {"unit", ui().txtUnidade, QStringLiteral("01"), QString(), ui().txtCódigoEmpresa, QStringLiteral("01      ")},
        {"non-numeric depositor", ui().txtCódigoEmpresa, QStringLiteral("1a"),
         QStringLiteral("Código de Empresa inválido. Deve ser > 0 e < 99999"), ui().txtCódigoEmpresa, QStringLiteral("1a")},
        {"unknown depositor", ui().txtCódigoEmpresa, QStringLiteral("9"), QStringLiteral("Empresa não cadastrada. Verifique e corrija"),
         ui().txtCódigoEmpresa, QStringLiteral("00009")},
        {"inactive depositor", ui().txtCódigoEmpresa, QStringLiteral("3"), QStringLiteral("Atenção, Empresa Inativa."), ui().Drive1,
         QStringLiteral("00003")},
        {"depositor", ui().txtCódigoEmpresa, QStringLiteral("1"), QString(), ui().Drive1, QStringLiteral("00001")},
    };
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.nome);
        msgs.clear();
        confirma(p.campo, p.texto);
        if (p.mensagem.isEmpty()) {
            EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
        } else {
            ASSERT_EQ(msgs.shown.size(), 1);
            EXPECT_EQ(msgs.shown[0].texto, p.mensagem);
            EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Aviso);
        }
        EXPECT_EQ(foco(), p.foco);
        EXPECT_EQ(p.campo->text(), p.escrito);
    }
    EXPECT_EQ(ui().lblNomeEmpresa->text(), QStringLiteral("DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA"));
    // The key labels turned red; a change of the unit takes both back.
    const auto vermelho = [](QLabel *l) { return l->palette().color(QPalette::WindowText) == QColor(Qt::red); };
    EXPECT_TRUE(vermelho(ui().lblUnidade));
    EXPECT_TRUE(vermelho(ui().lblCódigoEmpresa));
    test::digita(ui().txtUnidade, QStringLiteral("02"));
    EXPECT_FALSE(vermelho(ui().lblUnidade));
    EXPECT_FALSE(vermelho(ui().lblCódigoEmpresa));
}

TEST_F(ImportWindow, TheUnitGetsTheDefaultUnitWhenItEntersBlank)
{
    const QString padrao = ObtemUnidadePadrao();
    ui().cmdFim->setFocus();
    ui().txtUnidade->clear();
    test::foca(ui().txtUnidade);
    EXPECT_EQ(ui().txtUnidade->text(), padrao);
}

TEST_F(ImportWindow, F2OpensTheUnitListAndThePartnerPicker)
{
    test::foca(ui().txtUnidade);
    test::PressionaF2<frmGridAll>(*area, ui().txtUnidade, [this](frmGridAll &l) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !l.preenchimentoPendente() || !msgs.shown.isEmpty(); }));
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Selecione uma Unidade"));
        const Grade &g = *l.ui.grdconsulta;
        ASSERT_GE(g.rows(), 2);
        EXPECT_EQ(g.textMatrix(1, 0).trimmed(), QStringLiteral("01"));
        QPoint p;
        QWidget *w = l.ui.grdconsulta->localCelula(1, 0, &p);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    });
    // The unit's check ran once: the focus is on the depositor code, which no Enter reached.
    EXPECT_EQ(ui().txtUnidade->text(), QStringLiteral("01      "));
    EXPECT_EQ(foco(), ui().txtCódigoEmpresa);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();

    test::PressionaF2<frmBuscaCDT>(*area, ui().txtCódigoEmpresa, [](frmBuscaCDT &b) {
        EXPECT_TRUE(b.ui.CheckTipo_1->isChecked());
        QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
        for (int l = 1; l < b.grade().rows(); ++l)
            if (b.grade().textMatrix(l, 1) == QLatin1String("00002")) {
                QPoint p;
                QWidget *w = b.grade().localCelula(l, 1, &p);
                QTest::mouseDClick(w, Qt::LeftButton, {}, p);
                return;
            }
        ADD_FAILURE() << "depositor 00002 not listed";
    });
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00002"));
    EXPECT_EQ(ui().lblNomeEmpresa->text(), QStringLiteral("COMERCIAL MINEIRA DE ELETRODOMÉSTICOS S.A."));
    EXPECT_EQ(foco(), ui().Drive1);
}

TEST_F(ImportWindow, AFolderThatCannotBeReadIsReportedAndTheFocusStaysOnTheFolderList)
{
    const QString sumida = caminho(QStringLiteral("sumida"));
    QDir().mkpath(sumida);
    abrePasta(pasta.path());
    QDir(sumida).removeRecursively();
    msgs.clear();
    QListWidgetItem *item = nullptr;
    for (int i = 0; i < ui().Dir1->count(); ++i)
        if (ui().Dir1->item(i)->text().trimmed() == QStringLiteral("sumida"))
            item = ui().Dir1->item(i);
    ASSERT_NE(item, nullptr);
    emit ui().Dir1->itemDoubleClicked(item);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_TRUE(msgs.shown[0].texto.contains(QStringLiteral("Dispositivo não esta pronto: ") + sumida)) << msgs.shown[0].texto.toStdString();
    EXPECT_EQ(ui().Dir1->pasta(), QDir(pasta.path()).absolutePath());
    EXPECT_EQ(foco(), ui().Dir1);
    EXPECT_EQ(fins, 0);
}

TEST_F(ImportWindow, ADoubleClickedFileIsChosenAndEnablesTheRun)
{
    QFile(caminho(QStringLiteral("nf1.txt"))).open(QIODevice::WriteOnly);
    QFile(caminho(QStringLiteral("outro.doc"))).open(QIODevice::WriteOnly);
    abrePasta(pasta.path());
    EXPECT_EQ(ui().File1->arquivos(), QStringList{QStringLiteral("nf1.txt")});
    EXPECT_FALSE(ui().cmdProcessar->isEnabled());
    escolhe(QStringLiteral("nf1.txt"));
    EXPECT_EQ(janela->arquivoEscolhido(), QDir(pasta.path()).absolutePath() + QStringLiteral("/nf1.txt"));
    EXPECT_TRUE(ui().cmdProcessar->isEnabled());
}

TEST_F(ImportWindow, ABoxTickedOnAStationWithoutAPrinterRefusesTheRunBeforeReadingAnything)
{
    impressora().defineDestino(std::make_shared<SemImpressora>());
    QFile f(caminho(QStringLiteral("NF1.TXT")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("P3\r\n");
    f.close();
    informa();
    abrePasta(pasta.path());
    escolhe(QStringLiteral("NF1.TXT"));
    ui().ChkImpNFS->setChecked(true);
    msgs.clear();
    processa(Resposta::Sim);
    ASSERT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(msgs.shown[0].texto, Pergunta);
    EXPECT_EQ(msgs.shown[1].tipo, TipoCaixa::ErroPadrao);
    EXPECT_TRUE(msgs.shown[1].texto.contains(QStringLiteral("482"))) << msgs.shown[1].texto.toStdString();
    EXPECT_TRUE(existe(QStringLiteral("NF1.TXT")));
    EXPECT_TRUE(ocorrencias().isEmpty());
    EXPECT_TRUE(ui().cmdLimpar->isEnabled());
    EXPECT_TRUE(ui().cmdFim->isEnabled());
    EXPECT_EQ(fins, 0);
}

TEST_F(ImportWindow, TheOccurrenceListEmptiesItselfWhenFull)
{
    for (int i = 0; i < frmMovZQImp::MaximoOcorrencias; ++i)
        ui().lstOcorrências->addItem(QStringLiteral("linha"));
    janela->IncluiOcorrencia(QStringLiteral("Opções processadas"));
    EXPECT_EQ(ocorrencias(), QStringList{QStringLiteral("Opções processadas.")});
    janela->IncluiOcorrencia(QStringLiteral("Outra"));
    EXPECT_EQ(ocorrencias().size(), 2);
}

TEST_F(ImportWindow, ClearResetsTheFieldsAndRefillsTheDefaultUnit)
{
    informa(QStringLiteral("00002"));
    janela->IncluiOcorrencia(QStringLiteral("Algo"));
    QTest::mouseClick(ui().cmdLimpar, Qt::LeftButton);
    EXPECT_TRUE(ocorrencias().isEmpty());
    EXPECT_EQ(ui().txtTipoEmpresa->text(), QStringLiteral("D"));
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00000"));
    EXPECT_TRUE(ui().lblNomeEmpresa->text().isEmpty());
    EXPECT_EQ(foco(), ui().txtUnidade);
    EXPECT_EQ(ui().txtUnidade->text(), ObtemUnidadePadrao());
}

TEST_F(ImportWindow, FromItsMenuEntryTickedWhileOpenWithItsHelpCode)
{
    area.reset();
    mdiMain principal;
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    QAction *entrada = principal.acao(QStringLiteral("mnuMovZQImp"));
    ASSERT_NE(entrada, nullptr);
    entrada->trigger();
    ASSERT_NE(principal.area()->activeSubWindow(), nullptr);
    janela = qobject_cast<frmMovZQImp *>(principal.area()->activeSubWindow()->widget());
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->codigoFuncao(), QStringLiteral("21"));
    EXPECT_TRUE(entrada->isChecked());
    QTest::mouseClick(ui().cmdFim, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return principal.area()->subWindowList().isEmpty(); }));
    EXPECT_FALSE(entrada->isChecked());
    EXPECT_EQ(fins, 0);
}

}   // namespace
