// The four pickers on the demo database, opened by F2 from calling windows and driven by the
// keyboard and the mouse: what they list and sort, what a pick writes, and the Enter after it.

#include "CapacidadeGrade.h"
#include "ChamadorBusca.h"
#include "ScriptedMessages.h"
#include "SessaoTeste.h"

#include "core/dialogs/frmBuscaCC.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmBuscaCEP.h"
#include "core/dialogs/frmGridAplicacao.h"
#include "core/forms/Encerramento.h"
#include "core/forms/EstadoTelas.h"
#include "core/grid/GradeCelulas.h"

using namespace zq;
using test::JanelaChamadora;

namespace {

class Buscas : public test::SessaoTeste
{
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        tdb->loadDemo(banco());
        defineFimPrograma([this] { ++fins; });
    }

    void TearDown() override
    {
        area.reset();
        defineFimPrograma({});
        SessaoTeste::TearDown();
    }

    JanelaChamadora &abre(const QString &nome, const QStringList &campos, std::function<void()> abreBusca,
                          const QString &foco)
    {
        janela = new JanelaChamadora(nome, campos, std::move(abreBusca));
        area = test::MostraJanela(janela, (*janela)[foco]);
        return *janela;
    }

    template <class T>
    void f2(const QString &campo, std::function<void(T &)> passo)
    {
        test::PressionaF2<T>(*area, (*janela)[campo], std::move(passo));
    }

    static void duploClique(DialogoBusca &d, int linha, int coluna = 0)
    {
        QPoint p;
        QWidget *w = d.grade().localCelula(linha, coluna, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    }
    static void clique(DialogoBusca &d, int linha, int coluna)
    {
        QPoint p;
        QWidget *w = d.grade().localCelula(linha, coluna, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, p);
    }
    static QStringList coluna(const DialogoBusca &d, int c)
    {
        QStringList out;
        for (int l = 1; l < d.grade().rows(); ++l)
            out << d.grade().textMatrix(l, c);
        return out;
    }
    static int linhaDe(const DialogoBusca &d, const QString &tipo, const QString &codigo)
    {
        for (int l = 1; l < d.grade().rows(); ++l)
            if (d.grade().textMatrix(l, 0) == tipo && d.grade().textMatrix(l, 1) == codigo)
                return l;
        ADD_FAILURE() << "row not listed: " << tipo.toStdString() << codigo.toStdString();
        return 1;
    }
    static void digita(QWidget *campo, const QString &texto)
    {
        campo->setFocus();
        QTest::keyClicks(campo, texto);
    }

    test::ScriptedMessages msgs;
    std::unique_ptr<QMdiArea> area;
    JanelaChamadora *janela = nullptr;
    int fins = 0;
};

const QStringList kTransp = {QStringLiteral("txtTipoTranspInicial"), QStringLiteral("txtCódigoTranspInicial"),
                             QStringLiteral("txtTipoTranspFinal"), QStringLiteral("txtCódigoTranspFinal")};

}   // namespace

TEST_F(Buscas, CarrierFieldOfAQueryWindowGetsThePickedCarrierAndChecksItOnce)
{
    abre(QStringLiteral("frmConZQOea"), kTransp, [] { AbreBuscaCDT(3); }, QStringLiteral("txtCódigoTranspInicial"));
    f2<frmBuscaCDT>(QStringLiteral("txtCódigoTranspInicial"), [&](frmBuscaCDT &b) {
        EXPECT_TRUE(b.ui.CheckTipo_3->isChecked());
        EXPECT_FALSE(b.ui.CheckTipo_1->isChecked());
        EXPECT_EQ(telas().NomeTelaAtiva, QStringLiteral("frmBuscaCDT"));   // the picker records itself
        QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
        EXPECT_EQ(coluna(b, 0), (QStringList{"T", "T"}));
        EXPECT_EQ(coluna(b, 1), (QStringList{"00001", "00002"}));
        EXPECT_EQ(b.grade().textMatrix(2, 3).trimmed(), QStringLiteral("EXPRESSO SUL CARGAS LTDA"));
        EXPECT_EQ(b.grade().textMatrix(2, 9), QStringLiteral("66.701.328/0001-43"));
        EXPECT_EQ(b.grade().fixedCols(), 3);
        EXPECT_EQ(QApplication::focusWidget(), &b.grade());
        duploClique(b, 2, 4);
        EXPECT_TRUE(janela->vistos.isEmpty());   // not while the picker is open
    });
    EXPECT_EQ((*janela)[QStringLiteral("txtCódigoTranspInicial")]->text(), QStringLiteral("00002"));
    EXPECT_EQ((*janela)[QStringLiteral("txtTipoTranspInicial")]->text(), QStringLiteral("T"));
    ASSERT_EQ(janela->vistos.size(), 1);
    EXPECT_EQ(janela->vistos[0].campo, QStringLiteral("txtCódigoTranspInicial"));
    EXPECT_EQ(janela->vistos[0].texto, QStringLiteral("00002"));
    EXPECT_FALSE(janela->vistos[0].comDialogoAberto);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(Buscas, PartnerReturnRulesByCallerAndField)
{
    struct Caso {
        const char *janela;
        const char *campo;
        int caixa;
        const char *tipo, *codigo;    // the row picked
        const char *campoCodigo;      // what must hold the code ("" nothing written)
        const char *campoTipo;
        const char *letra;
    };
    const QList<Caso> casos = {
        {"frmMovZQSep", "txtCódigoTranspInicial", 3, "T", "00001", "txtCódigoTranspInicial", "txtTipoTranspInicial", "T"},
        {"frmMovZQSep", "txtTipoTranspFinal", 3, "T", "00002", "txtCódigoTranspFinal", "txtTipoTranspFinal", "T"},
        {"frmMovZQRom", "txtCódigoTransp", 3, "T", "00001", "txtCódigoTransp", "txtTipoTransp", "T"},
        {"frmMovZQImp", "txtTipoEmpresa", 1, "D", "00002", "txtCódigoEmpresa", "txtTipoEmpresa", "D"},
        {"frmConZQOeb", "txtCódigoClienteFinal", 2, "C", "00003", "txtCódigoClienteFinal", "txtTipoClienteFinal", "C"},
        {"frmConZQOeRom", "txtTipoEmpresaInicial", 1, "D", "00001", "txtCódigoEmpresaInicial", "txtTipoEmpresaInicial", "D"},
        {"frmConZQEst", "txtCódigoEmpresa", 1, "D", "00003", "txtCódigoEmpresa", "txtTipoEmpresa", "D"},
        // A register writes the row's own type: a customer picked where a depositor was shown.
        {"frmTabZQDtc", "txtCódigoEmpresa", 0, "C", "00001", "txtCódigoEmpresa", "txtTipoEmpresa", "C"},
        // A carrier field of a query window without "Ini" or "Fin": nothing written, the Enter sent.
        {"frmConZQOea", "txtCódigoTransp", 3, "T", "00001", "", "", ""},
    };
    const QStringList campos = {
        "txtTipoEmpresa", "txtCódigoEmpresa", "txtTipoTransp", "txtCódigoTransp", "txtTipoTranspInicial",
        "txtCódigoTranspInicial", "txtTipoTranspFinal", "txtCódigoTranspFinal", "txtTipoClienteInicial",
        "txtCódigoClienteInicial", "txtTipoClienteFinal", "txtCódigoClienteFinal", "txtTipoEmpresaInicial",
        "txtCódigoEmpresaInicial", "txtTipoEmpresaFinal", "txtCódigoEmpresaFinal"};
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.janela) + " " + c.campo);
        const int caixa = c.caixa;
        const QString foco = QString::fromUtf8(c.campo);
        abre(QString::fromUtf8(c.janela), campos, [caixa] { AbreBuscaCDT(caixa); }, foco);
        (*janela)[QStringLiteral("txtTipoEmpresa")]->setText(QStringLiteral("D"));
        f2<frmBuscaCDT>(foco, [&](frmBuscaCDT &b) {
            QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
            duploClique(b, linhaDe(b, QString::fromUtf8(c.tipo), QString::fromUtf8(c.codigo)));
        });
        for (const QString &n : campos) {
            QString esperado = n == QLatin1String("txtTipoEmpresa") ? QStringLiteral("D") : QString();
            if (n == QString::fromUtf8(c.campoCodigo))
                esperado = QString::fromUtf8(c.codigo);
            if (n == QString::fromUtf8(c.campoTipo))
                esperado = QString::fromUtf8(c.letra);
            EXPECT_EQ((*janela)[n]->text(), esperado) << n.toStdString();
        }
        ASSERT_EQ(janela->vistos.size(), 1);
        EXPECT_EQ(janela->vistos[0].campo, foco);
        EXPECT_FALSE(janela->vistos[0].comDialogoAberto);
        area.reset();
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(Buscas, APartnerOfAnotherTypeIsRefusedInAFieldOfOneType)
{
    abre(QStringLiteral("frmMovZQSep"), {QStringLiteral("txtTipoEmpresa"), QStringLiteral("txtCódigoEmpresa")},
         [] { AbreBuscaCDT(1); }, QStringLiteral("txtCódigoEmpresa"));
    f2<frmBuscaCDT>(QStringLiteral("txtCódigoEmpresa"), [&](frmBuscaCDT &b) {
        b.ui.CheckTipo_2->setChecked(true);
        QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
        duploClique(b, linhaDe(b, QStringLiteral("C"), QStringLiteral("00001")));
        EXPECT_TRUE(b.isVisible());
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Selecione uma empresa do tipo D.")});
        QTest::keyClick(&b.grade(), Qt::Key_Escape);
    });
    EXPECT_EQ((*janela)[QStringLiteral("txtCódigoEmpresa")]->text(), QString());
    EXPECT_EQ((*janela)[QStringLiteral("txtTipoEmpresa")]->text(), QString());
    EXPECT_TRUE(janela->vistos.isEmpty());
}

TEST_F(Buscas, PartnerFiltersTypesAndDocumentSorts)
{
    abre(QStringLiteral("frmTabZQDtc"), {QStringLiteral("txtTipoEmpresa"), QStringLiteral("txtCódigoEmpresa")},
         [] { AbreBuscaCDT(0); }, QStringLiteral("txtCódigoEmpresa"));
    f2<frmBuscaCDT>(QStringLiteral("txtCódigoEmpresa"), [&](frmBuscaCDT &b) {
        // No type ticked: all three, by type and code.
        QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
        EXPECT_TRUE(b.ui.CheckTipo_1->isChecked() && b.ui.CheckTipo_2->isChecked() && b.ui.CheckTipo_3->isChecked());
        EXPECT_EQ(coluna(b, 0), (QStringList{"C", "C", "C", "D", "D", "D", "D", "T", "T"}));
        EXPECT_EQ(b.grade().colWidth(11), 0);
        EXPECT_EQ(b.grade().colWidth(12), 0);

        // CNPJ by its hidden numeric key: the person without CNPJ first.
        clique(b, 0, 9);
        EXPECT_EQ(b.grade().col(), 11);
        const QStringList chaves = coluna(b, 11);
        for (int i = 1; i < chaves.size(); ++i)
            EXPECT_LE(chaves[i - 1].toLongLong(), chaves[i].toLongLong());
        EXPECT_EQ(b.grade().textMatrix(1, 1), QStringLiteral("00003"));
        clique(b, 0, 10);   // the flag is on: CPF descending
        EXPECT_EQ(b.grade().col(), 12);
        EXPECT_EQ(b.grade().textMatrix(1, 10), QStringLiteral("529982247-25"));

        // The code is zero-filled on leaving; a one-letter name is ignored; inactive only.
        digita(b.ui.txtCódigo, QStringLiteral("3"));
        QTest::keyClick(b.ui.txtCódigo, Qt::Key_Return);
        EXPECT_EQ(b.ui.txtCódigo->text(), QStringLiteral("00003"));
        EXPECT_EQ(QApplication::focusWidget(), b.ui.txtNome);
        QTest::keyClicks(b.ui.txtNome, QStringLiteral("X"));
        b.ui.chkStatus_0->setChecked(false);
        QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
        EXPECT_EQ(coluna(b, 0), (QStringList{"D"}));
        EXPECT_EQ(coluna(b, 2).value(0).trimmed(), QStringLiteral("FARMAVIDA"));

        // A pattern that matches nothing: one empty row that cannot be picked.
        b.ui.txtCódigo->clear();
        b.ui.txtRazão->setText(QStringLiteral("X' OR '1'='1"));
        QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
        ASSERT_EQ(b.grade().rows(), 2);
        EXPECT_EQ(b.grade().textMatrix(1, 0), QString());
        duploClique(b, 1);
        EXPECT_TRUE(b.isVisible());
        QTest::mouseClick(b.ui.cmdFim, Qt::LeftButton);
    });
    EXPECT_TRUE(janela->vistos.isEmpty());
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(Buscas, PartnerGridOutOfRoomKeepsTheRowsLoaded)
{
    abre(QStringLiteral("frmTabZQLoc"), {QStringLiteral("txtTipoEmpresa"), QStringLiteral("txtCódigoEmpresa")},
         [] { AbreBuscaCDT(0); }, QStringLiteral("txtCódigoEmpresa"));
    f2<frmBuscaCDT>(QStringLiteral("txtCódigoEmpresa"), [&](frmBuscaCDT &b) {
        test::CapacidadeGrade capacidade(13 * 4);
        QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
        EXPECT_EQ(msgs.texts(), QStringList{TextoCapacidadeParcial});
        EXPECT_EQ(b.grade().rows(), 4);
        EXPECT_TRUE(b.grade().isVisible());
        EXPECT_EQ(b.grade().fixedRows(), 1);
        duploClique(b, 3);
    });
    EXPECT_EQ((*janela)[QStringLiteral("txtCódigoEmpresa")]->text(), QStringLiteral("00003"));
    EXPECT_EQ((*janela)[QStringLiteral("txtTipoEmpresa")]->text(), QStringLiteral("C"));
    EXPECT_EQ(fins, 0);
}

TEST_F(Buscas, LedgerAccountsOfTheCallersChart)
{
    tdb->runSql(banco(), QStringLiteral(
        "INSERT INTO PLANODETALHE (CODIGOEMP, CODIGOPLANO, CODIGOCONTA, DESCRICAO, GRAU, INATIVA, CODIGOREDUZIDO, SINAL, PADMONETARIO) "
        "VALUES ('01', '001', '3000000009', 'RECEITAS', '5', 'n', '10        ', 'X', 'P');\n"
        "INSERT INTO PLANODETALHE (CODIGOEMP, CODIGOPLANO, CODIGOCONTA, DESCRICAO, GRAU, INATIVA, CODIGOREDUZIDO, SINAL, PADMONETARIO) "
        "VALUES ('01', '001', '3000000010', 'RECEITAS DE ARMAZENAGEM', '5', 'N', '9         ', 'C', 'H');\n"
        "INSERT INTO PLANODETALHE (CODIGOEMP, CODIGOPLANO, CODIGOCONTA, DESCRICAO, GRAU, INATIVA, CODIGOREDUZIDO) "
        "VALUES ('01', '002', '3000000011', 'OUTRO PLANO', '5', 'N', '8         ');\n"));
    abre(QStringLiteral("frmTabZQDtc"), {QStringLiteral("txtCódigoPlano"), QStringLiteral("txtContaContabil")},
         [] { AbreBuscaCC(); }, QStringLiteral("txtContaContabil"));
    (*janela)[QStringLiteral("txtCódigoPlano")]->setText(QStringLiteral("001"));
    f2<frmBuscaCC>(QStringLiteral("txtContaContabil"), [&](frmBuscaCC &b) {
        EXPECT_EQ(QApplication::focusWidget(), b.ui.txtCódigo);
        digita(b.ui.txtCódigo, QStringLiteral("3%"));
        QTest::keyClick(b.ui.txtCódigo, Qt::Key_Return);
        QTest::keyClick(b.ui.txtCódigoReduzido, Qt::Key_Return);
        QTest::keyClick(b.ui.txtRazão, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), b.ui.cmdConsultar);
        QTest::keyClick(b.ui.cmdConsultar, Qt::Key_Return);
        EXPECT_EQ(coluna(b, 0), (QStringList{"3000000009", "3000000010"}));
        EXPECT_EQ(coluna(b, 4), (QStringList{"Inativa", "Ativa"}));   // "Ativa" only for "N"
        EXPECT_EQ(coluna(b, 6), (QStringList{"Indefinido", "Credor"}));
        EXPECT_EQ(coluna(b, 7), (QStringList{"Valor Presente", "Valor Histórico"}));
        clique(b, 0, 5);   // reduced codes by value: 9 before 10
        EXPECT_EQ(coluna(b, 0), (QStringList{"3000000010", "3000000009"}));
        duploClique(b, 2);
    });
    EXPECT_EQ((*janela)[QStringLiteral("txtContaContabil")]->text(), QStringLiteral("3000000009"));
    ASSERT_EQ(janela->vistos.size(), 1);
    EXPECT_EQ(janela->vistos[0].campo, QStringLiteral("txtContaContabil"));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(Buscas, LedgerPickerOfACallerWithoutItsChartFieldShowsTheErrorAndStaysOpen)
{
    abre(QStringLiteral("frmTabZQXyz"), {QStringLiteral("txtContaContabil")}, [] { AbreBuscaCC(); },
         QStringLiteral("txtContaContabil"));
    f2<frmBuscaCC>(QStringLiteral("txtContaContabil"), [&](frmBuscaCC &b) {
        QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
        EXPECT_EQ(msgs.shown.size(), 1);
        EXPECT_TRUE(b.isVisible());
        QTest::keyClick(b.ui.txtCódigo, Qt::Key_Escape);
    });
    EXPECT_EQ(fins, 0);
    EXPECT_TRUE(janela->vistos.isEmpty());
}

TEST_F(Buscas, PostalCodesOfSaoPauloCitiesBeginningWithS)
{
    abre(QStringLiteral("frmTabZQDtc"), {QStringLiteral("txtCEP")}, [] { AbreBuscaCEP(); }, QStringLiteral("txtCEP"));
    f2<frmBuscaCEP>(QStringLiteral("txtCEP"), [&](frmBuscaCEP &b) {
        EXPECT_EQ(telas().NomeTelaAtiva, QStringLiteral("frmBuscaCEP"));
        digita(b.ui.txtCidade, QStringLiteral("S%"));
        digita(b.ui.txtUF, QStringLiteral("SP"));
        QTest::keyClick(b.ui.txtUF, Qt::Key_Return);
        QTest::keyClick(b.ui.cmdConsultar, Qt::Key_Return);
        EXPECT_EQ(coluna(b, 0), (QStringList{"01310100", "09010000", "11010001", "12210000", "18010000"}));
        for (const QString &uf : coluna(b, 6))
            EXPECT_EQ(uf, QStringLiteral("SP"));
        // A narrow result: "Bairro" takes the rest of the grid less 400 twips.
        int soma = 0;
        for (int c = 0; c < 7; ++c)
            soma += b.grade().colWidth(c);
        EXPECT_NEAR(soma, b.larguraGrade() - 400, TwipsPorPixel);   // widths are kept in whole pixels
        duploClique(b, 3, 5);
    });
    EXPECT_EQ((*janela)[QStringLiteral("txtCEP")]->text(), QStringLiteral("11010001"));
    ASSERT_EQ(janela->vistos.size(), 1);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(Buscas, PostalCodeTypedWithSevenDigitsAndIntoARange)
{
    abre(QStringLiteral("frmConZQCep"), {QStringLiteral("txtCEPInicial"), QStringLiteral("txtCEPFinal")},
         [] { AbreBuscaCEP(); }, QStringLiteral("txtCEPFinal"));
    f2<frmBuscaCEP>(QStringLiteral("txtCEPFinal"), [&](frmBuscaCEP &b) {
        digita(b.ui.txtCEP, QStringLiteral("7034000"));
        QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
        EXPECT_EQ(coluna(b, 0), QStringList{"07034000"});
        EXPECT_EQ(coluna(b, 5).value(0).trimmed(), QStringLiteral("GUARULHOS"));
        duploClique(b, 1);
    });
    EXPECT_EQ((*janela)[QStringLiteral("txtCEPFinal")]->text(), QStringLiteral("07034000"));
    EXPECT_EQ((*janela)[QStringLiteral("txtCEPInicial")]->text(), QString());
}

TEST_F(Buscas, PostalCodeGridOutOfRoom)
{
    abre(QStringLiteral("frmTabZQCep"), {QStringLiteral("txtCEP")}, [] { AbreBuscaCEP(); }, QStringLiteral("txtCEP"));
    f2<frmBuscaCEP>(QStringLiteral("txtCEP"), [&](frmBuscaCEP &b) {
        test::CapacidadeGrade capacidade(7 * 3);
        QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
        EXPECT_EQ(msgs.texts(), QStringList{TextoCapacidadeConsulta});
        EXPECT_EQ(b.grade().rows(), 3);
        QTest::mouseClick(b.ui.cmdFim, Qt::LeftButton);
    });
    EXPECT_TRUE(janela->vistos.isEmpty());
}

TEST_F(Buscas, ApplicationsOfTheCompanyAndBaseUnit)
{
    tdb->runSql(banco(), QStringLiteral(
        "INSERT INTO GRLAAPLC (AAPLC_CODIGO, AAPLC_DESCRICAO, AAPLC_ABREVIADA, AAPLC_DATA_CAD, AAPLC_DATA_INI, AAPLC_DATA_ATU, "
        "AAPLC_DATA_ENC, AAPLC_MATR_ENC, AAPLC_STATUS, AAPLC_ENCERRADA, AAPLC_TIPO_EMPR, AAPLC_COD_EMPR) "
        "VALUES ('SEM-DETALHE    ', 'SEM LINHA DA UNIDADE', 'SEM', '20230102', '20230102', '20230102', '        ', ' ', 'A', 'N', 'O', '00001');\n"
        "INSERT INTO GRLAAPLC (AAPLC_CODIGO, AAPLC_DESCRICAO, AAPLC_ABREVIADA, AAPLC_DATA_CAD, AAPLC_DATA_INI, AAPLC_DATA_ATU, "
        "AAPLC_DATA_ENC, AAPLC_MATR_ENC, AAPLC_STATUS, AAPLC_ENCERRADA, AAPLC_TIPO_EMPR, AAPLC_COD_EMPR) "
        "VALUES ('SEM-DONO       ', 'DONO INEXISTENTE', 'SEM DONO', '20230102', '20230102', '20230102', '        ', ' ', 'A', 'N', 'D', '99999');\n"
        "INSERT INTO GRLAAPDT (AAPDT_EMPRESA, AAPDT_UNIDADE, AAPDT_APLICACAO, AAPDT_CENTRO, AAPDT_PERMITE_ENT, AAPDT_PERMITE_SAI) "
        "VALUES ('01', '01      ', 'SEM-DONO       ', 'ARMAZEM', 'S', 'S');\n"
        "INSERT INTO GRLAAPDT (AAPDT_EMPRESA, AAPDT_UNIDADE, AAPDT_APLICACAO, AAPDT_CENTRO, AAPDT_PERMITE_ENT, AAPDT_PERMITE_SAI) "
        "VALUES ('02', '01      ', 'SEM-DETALHE    ', 'ARMAZEM', 'S', 'S');\n"
        "INSERT INTO GRLAAPLC (AAPLC_CODIGO, AAPLC_DESCRICAO, AAPLC_ABREVIADA, AAPLC_DATA_CAD, AAPLC_DATA_INI, AAPLC_DATA_ATU, "
        "AAPLC_DATA_ENC, AAPLC_MATR_ENC, AAPLC_STATUS, AAPLC_ENCERRADA, AAPLC_TIPO_EMPR, AAPLC_COD_EMPR) "
        "VALUES ('AJU-SEMDATA    ', 'ENCERRADA SEM DATA', 'SEM DATA', '20190915', '20220301', '20230102', '00000000', 'ADMIN', 'A', 'S', 'O', '00001');\n"
        "INSERT INTO GRLAAPDT (AAPDT_EMPRESA, AAPDT_UNIDADE, AAPDT_APLICACAO, AAPDT_CENTRO, AAPDT_PERMITE_ENT, AAPDT_PERMITE_SAI) "
        "VALUES ('01', '01      ', 'AJU-SEMDATA    ', 'ARMAZEM', 'S', 'N');\n"));
    abre(QStringLiteral("frmMovZQTrn"), {QStringLiteral("txtAplicacao")}, [] { AbreGridAplicacao(true, true); },
         QStringLiteral("txtAplicacao"));
    f2<frmGridAplicacao>(QStringLiteral("txtAplicacao"), [&](frmGridAplicacao &b) {
        EXPECT_EQ(b.objectName(), QStringLiteral("frmGridAplicação"));
        EXPECT_EQ(telas().NomeTelaAtiva, QStringLiteral("frmMovZQTrn"));   // records nothing
        // Neither permission: the warning, nothing else.
        b.ui.CheckTipo_1->setChecked(false);
        b.ui.CheckTipo_2->setChecked(false);
        QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Pelo memos uma opção deverá ser selecionada.")});
        EXPECT_EQ(b.grade().textMatrix(0, 0), QString());
        msgs.clear();

        b.ui.CheckTipo_1->setChecked(true);
        b.ui.chkSituacao_1->setChecked(true);   // open and closed
        QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
        EXPECT_EQ(coluna(b, 0).join(u','),
                  QStringLiteral("AJU-INVENT2023 ,AJU-SEMDATA    ,ENT-RECEBIMENT "));
        EXPECT_EQ(b.grade().textMatrix(2, 6), QStringLiteral("00/00/0000"));
        EXPECT_EQ(b.grade().textMatrix(2, 3), QStringLiteral("15/09/2019"));
        EXPECT_EQ(b.grade().textMatrix(1, 6), QStringLiteral("31/12/2023"));
        EXPECT_EQ(b.grade().textMatrix(3, 11), QStringLiteral("ZQ ARMAZÉNS GERAIS E LOGÍSTICA LTDA"));
        for (int c = 14; c <= 17; ++c)
            EXPECT_EQ(b.grade().colWidth(c), 0);
        clique(b, 0, 3);   // "Cadastro" by its stored date, oldest first
        EXPECT_EQ(b.grade().textMatrix(1, 0), QStringLiteral("AJU-SEMDATA    "));

        // Open only, with a status and a one-character description ignored.
        b.ui.chkSituacao_1->setChecked(false);
        digita(b.ui.txtStatus, QStringLiteral("A"));
        digita(b.ui.txtNome, QStringLiteral("R"));
        QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
        EXPECT_EQ(coluna(b, 0), QStringList{"ENT-RECEBIMENT "});
        duploClique(b, 1, 2);
    });
    EXPECT_EQ((*janela)[QStringLiteral("txtAplicacao")]->text(), QStringLiteral("ENT-RECEBIMENT "));
    ASSERT_EQ(janela->vistos.size(), 1);
    EXPECT_FALSE(janela->vistos[0].comDialogoAberto);
    EXPECT_TRUE(msgs.shown.isEmpty());
}
