// The partner register on the demo database, driven by typing, Enter and clicks: the field
// checks, the look-up with the user's rights, showing a partner, browsing within a type, the next
// free code and the round trip through the postal-code register.

#include "Digitacao.h"
#include "JanelaEmpresaTeste.h"
#include "ScriptedMessages.h"
#include "SessaoTeste.h"

#include "core/db/SqlLiterais.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Foco.h"
#include "masterdata/Empresas.h"
#include "masterdata/frmTabZQCep.h"
#include "masterdata/frmTabZQDtc.h"
#include "platform/Estacao.h"
#include "shell/FabricaJanelas.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace zq;
using zq::test::digita;
using zq::test::foca;

using zq::test::CodigoInvalido;
using zq::test::Parceiro;
using zq::test::PartnerRegister;
using zq::test::SemPermissao;
using zq::test::TipoInvalido;

namespace {

TEST_F(PartnerRegister, OpensWithItsListsTheHomeCountryAndNoMaintenance)
{
    abre();
    EXPECT_TRUE(janela->windowTitle().startsWith(
        QStringLiteral("Cadastro de Clientes, Depositantes e Transportadoras - DEMO (ARMAZEM DEMO) - ")));
    EXPECT_EQ(janela->paisNacional(), QStringLiteral("BR"));
    EXPECT_EQ(ui().txtPais->currentText(), QStringLiteral("BR"));
    EXPECT_EQ(ui().txtEstado->currentText(), QStringLiteral("SP"));
    // The state list holds 27 entries and the status list 3 on opening, and foreign countries such
    // as "AR" are offered beside the preselected "BR".
    EXPECT_EQ(ui().txtEstado->count(), 27);
    EXPECT_EQ(ui().txtStatus->count(), 3);
    EXPECT_TRUE(ui().txtPais->findText(QStringLiteral("AR")) >= 0);
    // The plan code is filled with "001" on opening even though the field stays invisible.
    EXPECT_EQ(ui().txtCódigoPlano->text(), QStringLiteral("001"));
    EXPECT_FALSE(ui().txtCódigoPlano->isVisible());
    // "----" is the maintenance string that this test's name calls no maintenance; a looked-up
    // partner later shows "-AEO" and a new code shows "I---".
    EXPECT_EQ(manutencao(), QStringLiteral("----"));
    EXPECT_TRUE(ui().cmdNovaEmp->isEnabled());
    // On opening, the billing, invoicing, other-data and history buttons are all disabled.
    for (QPushButton *b : {ui().cmdDadosCobrança, ui().cmdDadosFat, ui().cmdOutrosDados, ui().cmdHistorico})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(ui().lblComentário->text(), QStringLiteral("Informe o Tipo C-Cliente, D-Depositante ou T-Transportadora"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST_F(PartnerRegister, TypeCheck)
{
    abre();
    const struct {
        const char *tipo;
        const char *mensagem;
        bool representante;
    } casos[] = {
        {"", "Tipo da Empresa inválido, não pode estar em branco", false},
        {"X", "Tipo da Empresa inválido, deve ser C-Cliente, D-Depositante ou T-Transportadora", false},
        {"R", "Tipo da Empresa inválido, deve ser C-Cliente, D-Depositante ou T-Transportadora", false},
        {"c", "Tipo da Empresa inválido, deve ser C-Cliente, D-Depositante ou T-Transportadora", false},
        {"D", nullptr, false},
        {"C", nullptr, true},
        {"T", nullptr, false},
    };
    // Each case starts with a cleared message list, so only that case's refusal is compared, and
    // SCOPED_TRACE names the typed type when a check fails.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        msgs.clear();
        // Lowercase "c" is refused like "X", so the type check is case-sensitive, and an empty
        // type gets its own message.
        combo(ui().txtTipoEmpresa, QString::fromLatin1(c.tipo));
        EXPECT_EQ(msgs.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        // A refusal keeps focus on the type and marks it invalid. An accepted type moves focus on
        // to the partner code.
        EXPECT_EQ(foco(), c.mensagem ? static_cast<QWidget *>(ui().txtTipoEmpresa) : ui().txtCódigoEmpresa);
        EXPECT_EQ(janela->invalido(ui().txtTipoEmpresa), c.mensagem != nullptr);
        if (!c.mensagem) {
            EXPECT_TRUE(vermelho(ui().lblTipo));
            // Only clients ("C") show and enable the representative field. Depositors and
            // transporters hide it.
            EXPECT_EQ(ui().txtRepresentante->isVisible(), c.representante);
            EXPECT_EQ(ui().txtRepresentante->isEnabled(), c.representante);
            EXPECT_TRUE(janela->permiteTipo());
        }
    }
}

TEST_F(PartnerRegister, LookUpOfAKnownAndANewCode)
{
    abre();
    // The code "1" is padded to five digits, "00001". The known depositor loads, and focus skips
    // past the key to the status.
    procura(QStringLiteral("D"), QStringLiteral("1"));
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00001"));
    EXPECT_EQ(ui().txtRazaoSocial->text(), QStringLiteral("DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA"));
    EXPECT_EQ(manutencao(), QStringLiteral("-AEO"));
    EXPECT_FALSE(ui().cmdNovaEmp->isEnabled());
    EXPECT_TRUE(vermelho(ui().lblTipo));
    EXPECT_TRUE(vermelho(ui().lblCódigo));
    EXPECT_EQ(foco(), ui().txtStatus);

    // Entering the code again takes the confirmation back.
    foca(ui().txtCódigoEmpresa);
    // Returning focus to the code drops the maintenance string back to "----" and clears the red
    // from the code label. The type label stays red because the type is still accepted.
    EXPECT_EQ(manutencao(), QStringLiteral("----"));
    EXPECT_FALSE(vermelho(ui().lblCódigo));
    EXPECT_TRUE(vermelho(ui().lblTipo));

    // Text typed before looking up an unused code must survive the look-up, because a new code
    // fills only its defaults.
    ui().txtRazaoSocial->setText(QStringLiteral("digitado"));
    // "12" becomes "00012", a free code, so maintenance reads "I---". Both documents are
    // zero-filled, 14 digits for the CGC and 11 for the CPF, and both dates are set to today.
    tecla(ui().txtCódigoEmpresa, QStringLiteral("12"));
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00012"));
    EXPECT_EQ(manutencao(), QStringLiteral("I---"));
    EXPECT_EQ(ui().txtRazaoSocial->text(), QStringLiteral("digitado"));   // what the user typed stays
    EXPECT_EQ(ui().txtCGC->valor(), QString(14, QLatin1Char('0')));
    EXPECT_EQ(ui().txtCPF->valor(), QString(11, QLatin1Char('0')));
    EXPECT_EQ(ui().txtCadastro->valor(), hoje());
    EXPECT_EQ(ui().txtDataAtual->valor(), hoje());
    EXPECT_TRUE(vermelho(ui().lblCódigo));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

// Codes are digits only, 1 to 99999: "1,5", "1e2" and "1A" no longer slip through or end the
// program.
TEST_F(PartnerRegister, LookUpRefusesCodesThatAreNotOneTo99999)
{
    abre();
    // The type is set first, so each refused code fails on the code itself and not on a missing
    // type.
    combo(ui().txtTipoEmpresa, QStringLiteral("D"));
    // Zero in either spelling, a sign, a letter, a comma, an exponent, an empty code and a blank
    // code all give the same message. The refused text is left as typed so that it can be
    // corrected.
    for (const char *codigo : {"0", "00000", "-5", "1A", "1,5", "1e2", "", " "}) {
        SCOPED_TRACE(codigo);
        msgs.clear();
        tecla(ui().txtCódigoEmpresa, QString::fromLatin1(codigo));
        EXPECT_EQ(msgs.texts(), QStringList{CodigoInvalido});
        EXPECT_EQ(foco(), ui().txtCódigoEmpresa);
        EXPECT_TRUE(janela->invalido(ui().txtCódigoEmpresa));
        EXPECT_EQ(manutencao(), QStringLiteral("----"));
        EXPECT_EQ(ui().txtCódigoEmpresa->text(), QString::fromLatin1(codigo));
    }
    // After all these refusals the fixture's fins counter must still be zero, as the comment above
    // requires of codes that would otherwise end the program.
    EXPECT_EQ(fins, 0);
    // The upper bound, 99999, is itself accepted as a new code.
    tecla(ui().txtCódigoEmpresa, QStringLiteral("99999"));
    EXPECT_EQ(manutencao(), QStringLiteral("I---"));
}

// A representative's type typed without its own check reaches no representative row.
TEST_F(PartnerRegister, LookUpRefusesATypeTheWindowDoesNotKeep)
{
    abre();
    foca(ui().txtTipoEmpresa);
    // setEditText puts "R" into the type without passing through the type field's own check, so
    // the look-up has to refuse it and return focus to the type.
    ui().txtTipoEmpresa->setEditText(QStringLiteral("R"));
    tecla(ui().txtCódigoEmpresa, QStringLiteral("1"));
    EXPECT_EQ(msgs.texts(), QStringList{TipoInvalido});
    EXPECT_EQ(foco(), ui().txtTipoEmpresa);
    EXPECT_EQ(manutencao(), QStringLiteral("----"));
    // Nothing was loaded, so the company name stays empty.
    EXPECT_TRUE(ui().txtRazaoSocial->text().isEmpty());
}

// The depositors' right is the letter "F": RESTRITO keeps clients but not depositors.
TEST_F(PartnerRegister, WithoutTheRightForTheTypeTheUserBrowsesButMaintainsNothing)
{
    // The user registration is blank-padded to fifteen characters: "RESTRITO" followed by seven
    // spaces.
    sessao().MatriculaUsuario = QStringLiteral("RESTRITO       ");
    abre();
    // Choosing depositors without the right shows the warning but still moves focus on to the
    // code, unlike a refused type.
    combo(ui().txtTipoEmpresa, QStringLiteral("D"));
    EXPECT_EQ(msgs.texts(), QStringList{SemPermissao});
    EXPECT_EQ(foco(), ui().txtCódigoEmpresa);   // a warning, no refusal
    msgs.clear();
    // Code "2" loads and shows the depositor, yet the maintenance string stays "----". The data is
    // visible, but no action is offered.
    tecla(ui().txtCódigoEmpresa, QStringLiteral("2"));
    EXPECT_EQ(ui().txtNomeAbrev->text(), QStringLiteral("MINEIRA ELETRO"));
    EXPECT_EQ(manutencao(), QStringLiteral("----"));
    // The free code "7" does not switch to insertion either.
    tecla(ui().txtCódigoEmpresa, QStringLiteral("7"));
    EXPECT_EQ(manutencao(), QStringLiteral("----"));
    // Browsing on from 00007 wraps to the first depositor, 00001, still without maintenance.
    QTest::mouseClick(ui().cmdPróximo, Qt::LeftButton);
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00001"));
    EXPECT_EQ(manutencao(), QStringLiteral("----"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();

    // The same user has the clients' right, so client 00001 gets the full "-AEO" with no warning.
    procura(QStringLiteral("C"), QStringLiteral("1"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(manutencao(), QStringLiteral("-AEO"));
}

TEST_F(PartnerRegister, ShowsAPartnerByItsDocumentKind)
{
    // Client 00003 gets a zero-filled registration date and a blank last-update date, so the
    // display of both kinds of missing date can be checked.
    sql(QStringLiteral("UPDATE SUPAEMPR SET AEMPR_DT_CADASTRO = '00000000', AEMPR_DT_ULT_ATUAL = '        ' "
                       "WHERE AEMPR_TIPO = 'C' AND AEMPR_CODIGO = '00003';\n"));
    abre();
    // Both missing dates show as today, the street number 22 shows as "00022", and a partner with
    // a CPF shows a zero-filled CGC.
    procura(QStringLiteral("C"), QStringLiteral("3"));
    EXPECT_EQ(ui().txtCPF->valor(), QStringLiteral("52998224725"));
    EXPECT_EQ(ui().txtCGC->valor(), QString(14, QLatin1Char('0')));
    EXPECT_EQ(ui().txtCadastro->valor(), hoje());
    EXPECT_EQ(ui().txtDataAtual->valor(), hoje());
    EXPECT_EQ(ui().txtNro->text(), QStringLiteral("00022"));
    EXPECT_EQ(ui().txtCEP->valor(), QStringLiteral("40020000"));
    EXPECT_EQ(ui().txtCepPostal->valor(), QStringLiteral("00000000"));
    EXPECT_EQ(ui().txtStatus->currentText(), QStringLiteral("AT"));
    // The status "AT" is shown with its name. The ledger account name and the representative name
    // are looked up to fill their labels.
    EXPECT_EQ(ui().lblDescStatus->text(), QStringLiteral("ATIVA"));
    EXPECT_EQ(ui().lblNomeCContabil->text(), QStringLiteral("CLIENTES NACIONAIS"));
    EXPECT_TRUE(ui().txtRepresentante->isVisible());
    EXPECT_EQ(ui().txtRepresentante->text(), QStringLiteral("00001"));
    EXPECT_EQ(ui().lblNomeRepre->text(), QStringLiteral("CE REPRESENTAÇÕES"));
    EXPECT_EQ(ui().txtInscriçãoEstadual->text().trimmed(), QStringLiteral("ISENTO"));

    // Transporter 00001 is the reverse case: it has a CNPJ and a zero CPF, keeps its own
    // registration date, and has a hidden representative field holding "00000".
    procura(QStringLiteral("T"), QStringLiteral("1"));
    EXPECT_EQ(ui().txtCGC->valor(), QStringLiteral("82046591000100"));
    EXPECT_EQ(ui().txtCPF->valor(), QString(11, QLatin1Char('0')));
    EXPECT_EQ(ui().txtCadastro->valor(), QStringLiteral("22022016"));
    EXPECT_FALSE(ui().txtRepresentante->isVisible());
    EXPECT_EQ(ui().txtRepresentante->text(), QStringLiteral("00000"));
    EXPECT_EQ(ui().txtComplemento->text(), QStringLiteral("KM 225"));
}

TEST_F(PartnerRegister, StatusNamesAndStreetNumber)
{
    abre();
    // Depositor 00009 is beyond the demo depositors, which run to 00004, so these checks run on a
    // new partner.
    procura(QStringLiteral("D"), QStringLiteral("9"));
    const struct {
        const char *status;
        const char *mensagem;
    } status[] = {{"XX", "Status inválido, verifique e corija"}, {"", "Status inválido, verifique e corija"}, {"IN", nullptr}};
    // "XX" and an empty status are refused with focus kept on the status. "IN" is accepted and
    // moves focus to the company name, so the label afterwards shows "INATIVA".
    for (const auto &c : status) {
        SCOPED_TRACE(c.status);
        msgs.clear();
        combo(ui().txtStatus, QString::fromLatin1(c.status));
        EXPECT_EQ(msgs.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        EXPECT_EQ(foco(), c.mensagem ? static_cast<QWidget *>(ui().txtStatus) : ui().txtRazaoSocial);
    }
    EXPECT_EQ(ui().lblDescStatus->text(), QStringLiteral("INATIVA"));

    msgs.clear();
    // A company name made only of blanks is refused like an empty one.
    tecla(ui().txtRazaoSocial, QStringLiteral("  "));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Razão Social não pode ser brancos")});
    tecla(ui().txtRazaoSocial, QStringLiteral("NOVA D'AGUA"));
    EXPECT_EQ(foco(), ui().txtNomeAbrev);
    EXPECT_EQ(ui().txtRazaoSocial->text(), QStringLiteral("NOVA D AGUA"));   // apostrophe blanked on leaving
    msgs.clear();
    // An empty short name gets its own message. A filled one moves focus on to the postal code.
    tecla(ui().txtNomeAbrev, QString());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Nome Fantasia não pode ser brancos")});
    tecla(ui().txtNomeAbrev, QStringLiteral("NOVA"));
    EXPECT_EQ(foco(), ui().txtCEP);

    // Digits only, 0 to 99999: "1e3" would be stored as 1000 and "1,5" would break the statement.
    const struct {
        const char *digitado;
        const char *fica;   // nullptr: refused
    } numeros[] = {{"", "00000"}, {"12", "00012"}, {"0", "00000"}, {"99999", "99999"},
                   {"-1", nullptr}, {"1e3", nullptr}, {"1,5", nullptr}, {"1.5", nullptr}, {"12a", nullptr}};
    // An empty entry and "0" both become "00000", and "12" becomes "00012". Any sign, exponent,
    // decimal separator or letter is refused, and focus stays on the number.
    for (const auto &c : numeros) {
        SCOPED_TRACE(c.digitado);
        msgs.clear();
        tecla(ui().txtNro, QString::fromLatin1(c.digitado));
        if (c.fica) {
            EXPECT_TRUE(msgs.shown.isEmpty());
            EXPECT_EQ(ui().txtNro->text(), QString::fromLatin1(c.fica));
            EXPECT_EQ(foco(), ui().txtComplemento);
        } else {
            EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Número do endereço da Empresa inválido")});
            EXPECT_EQ(foco(), ui().txtNro);
        }
    }
}

TEST_F(PartnerRegister, StateCityAndCountry)
{
    abre();
    // Transporter 00009 is a new partner. In each case the city is set before the state because
    // the city is judged when the state is left.
    procura(QStringLiteral("T"), QStringLiteral("9"));
    const struct {
        const char *cidade, *estado, *mensagem;
        bool focoCidade;
    } casos[] = {
        {"CAMPINAS", "XX", "Estado inválido, verifique e corrija", false},
        {"RECIFE", "SP", "Cidade inválida, verifique e corrija.", true},
        {"CAMPINAS", "SP", nullptr, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.estado);
        msgs.clear();
        // setText bypasses the city field's own check, so only the state's exit check judges the
        // pair.
        ui().txtCidade->setText(QString::fromUtf8(c.cidade));
        combo(ui().txtEstado, QString::fromLatin1(c.estado));
        EXPECT_EQ(msgs.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        // A bad state keeps focus on the state, a city outside the state sends focus back to the
        // city, and a good pair moves on to the country. In both refusals the state is the field
        // marked invalid.
        QWidget *esperado = !c.mensagem ? static_cast<QWidget *>(ui().txtPais)
                                        : (c.focoCidade ? static_cast<QWidget *>(ui().txtCidade) : ui().txtEstado);
        EXPECT_EQ(foco(), esperado);
        EXPECT_EQ(janela->invalido(ui().txtEstado), c.mensagem != nullptr);
    }
    msgs.clear();
    // "ZZ" is refused as a country. Switching back to "BR" moves focus on to the CGC.
    combo(ui().txtPais, QStringLiteral("ZZ"));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("País inválido, verifique e corrija")});
    EXPECT_EQ(foco(), ui().txtPais);
    combo(ui().txtPais, QStringLiteral("BR"));
    EXPECT_EQ(foco(), ui().txtCGC);
}

TEST_F(PartnerRegister, CepOfANewAndOfAShownPartner)
{
    abre();
    procura(QStringLiteral("D"), QStringLiteral("9"));
    foca(ui().txtCEP);
    // For the new depositor 00009, an empty postal code is refused on Enter and focus stays on it.
    ui().txtCEP->defineValor(QString());
    enter();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("CEP inválido, verifique")});
    EXPECT_EQ(foco(), ui().txtCEP);
    msgs.clear();
    foca(ui().txtCEP);
    // The known code 13015002 fills street, city and state for a new partner without asking, and
    // focus goes to the street.
    ui().txtCEP->defineValor(QStringLiteral("13015002"));
    enter();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(ui().txtEndereço->text(), QStringLiteral("BARÃO DE JAGUARA"));
    EXPECT_EQ(ui().txtCidade->text(), QStringLiteral("CAMPINAS"));
    EXPECT_EQ(ui().txtEstado->currentText(), QStringLiteral("SP"));
    EXPECT_EQ(foco(), ui().txtEndereço);

    // A shown partner: the same code moves on; another one asks before replacing the address.
    procura(QStringLiteral("D"), QStringLiteral("1"));
    // Each answer is scripted before Enter. "No" keeps depositor 00001's "AV. PAULISTA", "Yes"
    // takes the street of 22270000, and focus ends on the street either way.
    for (bool sim : {false, true}) {
        SCOPED_TRACE(sim);
        msgs.clear();
        msgs.answers = {sim ? Resposta::Sim : Resposta::Nao};
        foca(ui().txtCEP);
        ui().txtCEP->defineValor(QStringLiteral("22270000"));
        enter();
        // Exactly one confirmation box is expected for each change of code.
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].texto, QStringLiteral("O CEP foi alterado.\n\rDeseja alterar o endereço pelo CEP? "));
        EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Confirmacao);
        EXPECT_EQ(ui().txtEndereço->text(), sim ? QStringLiteral("VOLUNTÁRIOS DA PÁTRIA") : QStringLiteral("AV. PAULISTA"));
        EXPECT_EQ(foco(), ui().txtEndereço);
    }
    msgs.clear();
    foca(ui().txtCEP);
    // The short form is padded to eight digits, "01310100", which equals the stored code, so no
    // question is asked.
    ui().txtCEP->defineValor(QStringLiteral("1310100"));   // the stored code, written short
    enter();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(ui().txtCEP->valor(), QStringLiteral("01310100"));
    foca(ui().txtCEP);
    // For a shown partner, an unknown code is only refused.
    ui().txtCEP->defineValor(QStringLiteral("99999999"));
    enter();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("CEP inválido, verifique")});
    // processEvents lets any queued opening of a window happen before the check that the register
    // is still enabled.
    QCoreApplication::processEvents();
    EXPECT_TRUE(janela->isEnabled());   // only a new partner's unknown code opens the register
}

TEST_F(PartnerRegister, DocumentsAreUniqueWithinTheTypeAndTheDocumentKind)
{
    // Client 00008 holds a CNPJ under the kind "F", client 00009 a CPF under the kind " ".
    sql(Parceiro("C", "00008", "011222333000181", "00000000000", "F")
        + Parceiro("C", "00009", "000000000000000", "11144477735", " "));
    abre();
    // Changing only the last check digit of a valid document is enough for the check-digit
    // refusal: 07351982000105 becomes ...106, and 52998224725 becomes ...726.
    const struct {
        const char *tipo, *codigo, *cnpj, *cpf, *mensagem;
    } casos[] = {
        {"D", "9", "07351982000105", "", "CNPJ cadastrado para outra empresa, verifique e corrija."},   // depositor 00001's
        {"D", "1", "07351982000105", "", nullptr},              // its own
        {"T", "9", "07351982000105", "", nullptr},              // another type
        {"C", "7", "11222333000181", "", nullptr},              // held under the kind "F" only
        {"D", "9", "07351982000106", "", "CNPJ inválido"},
        {"C", "7", "", "52998224725", "CPF cadastrado para outra empresa, verifique e corrija."},   // client 00003's
        {"D", "9", "", "52998224725", nullptr},                 // another type
        {"C", "7", "", "11144477735", nullptr},                 // held under the kind " " only
        {"C", "7", "", "52998224726", "CPF inválido"},
    };
    // For each case the partner is looked up and both documents are set. Enter is then pressed on
    // the one given: a non-empty CNPJ picks the CGC field, otherwise the CPF field.
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + c.codigo + c.cnpj + c.cpf);
        procura(QString::fromLatin1(c.tipo), QString::fromLatin1(c.codigo));
        msgs.clear();
        ui().txtCGC->defineValor(QString::fromLatin1(c.cnpj));
        ui().txtCPF->defineValor(QString::fromLatin1(c.cpf));
        QLineEdit *campo = *c.cnpj ? ui().txtCGC : ui().txtCPF;
        foca(campo);
        enter();
        // A refusal keeps focus on that document field. An acceptance moves focus to the state
        // registration.
        EXPECT_EQ(msgs.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        EXPECT_EQ(foco(), c.mensagem ? static_cast<QWidget *>(campo) : ui().txtInscriçãoEstadual);
    }

    // No document: the CNPJ passes on to the CPF, the CPF back to the CNPJ; a CNPJ given zeroes
    // the CPF.
    procura(QStringLiteral("D"), QStringLiteral("9"));
    foca(ui().txtCGC);
    // With both documents zero, Enter on the CGC passes to the CPF, and Enter on the CPF returns
    // to the CGC, so the form does not move on without a document.
    enter();
    EXPECT_EQ(foco(), ui().txtCPF);
    EXPECT_EQ(ui().txtCGC->valor(), QString(14, QLatin1Char('0')));
    enter();
    EXPECT_EQ(foco(), ui().txtCGC);
    // With a CNPJ present, a CPF that is also typed is reset to eleven zeros on Enter, and focus
    // leaves for the state registration.
    ui().txtCGC->defineValor(QStringLiteral("82046591000100"));
    ui().txtCPF->defineValor(QStringLiteral("52998224725"));
    foca(ui().txtCPF);
    enter();
    EXPECT_EQ(ui().txtCPF->valor(), QString(11, QLatin1Char('0')));
    EXPECT_EQ(foco(), ui().txtInscriçãoEstadual);
}

// A partner of another country carries no documents and no postal-code check before a write;
// its state and city are still checked.
TEST_F(PartnerRegister, AForeignPartner)
{
    abre();
    procura(QStringLiteral("T"), QStringLiteral("9"));
    // With "AR" as the country, the document checks are off: an invalid CNPJ is zeroed instead of
    // refused, and the CPF "123" is zeroed too.
    combo(ui().txtPais, QStringLiteral("AR"));
    ui().txtCGC->defineValor(QStringLiteral("07351982000106"));
    foca(ui().txtCGC);
    enter();
    EXPECT_EQ(ui().txtCGC->valor(), QString(14, QLatin1Char('0')));
    EXPECT_EQ(foco(), ui().txtCPF);
    ui().txtCPF->defineValor(QStringLiteral("123"));
    enter();
    EXPECT_EQ(ui().txtCPF->valor(), QString(11, QLatin1Char('0')));
    EXPECT_EQ(foco(), ui().txtInscriçãoEstadual);
    // The state text is set directly. The foreign partner's registration "123" then passes and
    // moves focus on.
    ui().txtEstado->setEditText(QStringLiteral("SP"));
    tecla(ui().txtInscriçãoEstadual, QStringLiteral("123"));
    EXPECT_EQ(foco(), ui().txtInscriçãoMunicipal);

    // For a foreign partner, an empty postal code passes the silent check.
    ui().txtCEP->defineValor(QString());
    EXPECT_TRUE(janela->valida(ui().txtCEP, ModoValidacao::Silencioso));
    // The city is still checked against the state: "BUENOS AIRES" fails for "SP", and its message
    // is still recorded in silent mode.
    ui().txtCidade->setText(QStringLiteral("BUENOS AIRES"));
    EXPECT_FALSE(janela->valida(ui().txtEstado, ModoValidacao::Silencioso));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Cidade inválida, verifique e corrija.")});

    // The home country's replay wants a code that CEP holds.
    msgs.clear();
    ui().txtPais->setEditText(QStringLiteral("BR"));
    // Back in "BR", the silent check needs a code that the postal table holds, so both the empty
    // code and the unknown code fail.
    for (const char *codigo : {"", "99999999"}) {
        ui().txtCEP->defineValor(QString::fromLatin1(codigo));
        EXPECT_FALSE(janela->valida(ui().txtCEP, ModoValidacao::Silencioso));
    }
    // "7034000" passes and is padded to "07034000". The two failures above leave two identical
    // messages, and the window stays enabled, so no register was opened.
    ui().txtCEP->defineValor(QStringLiteral("7034000"));
    EXPECT_TRUE(janela->valida(ui().txtCEP, ModoValidacao::Silencioso));
    EXPECT_EQ(ui().txtCEP->valor(), QStringLiteral("07034000"));
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("CEP inválido, verifique"), QStringLiteral("CEP inválido, verifique")}));
    EXPECT_TRUE(janela->isEnabled());
}

// The SP rural producer's registration keeps its "P" on the way to the checker.
TEST_F(PartnerRegister, StateRegistrationThroughTheChecker)
{
    abre();
    procura(QStringLiteral("D"), QStringLiteral("9"));
    // The state is set directly, so every registration in the loop is checked against SP.
    ui().txtEstado->setEditText(QStringLiteral("SP"));
    const struct {
        const char *inscricao, *mensagem;
    } casos[] = {
        {"P01100424.3/002", nullptr},
        {"p01100424.3/002", nullptr},
        {"01100424.3/002", "Inscrição Estadual inválida para SP."},
        {"ISENTO", nullptr},
        {"110.042.490.114", nullptr},
        {"110.042.490.115", "Inscrição Estadual inválida para SP."},
        {"", nullptr},
    };
    // Each registration is kept exactly as typed, lowercase "p" included. A missing "P" or a
    // changed last digit is refused.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.inscricao);
        msgs.clear();
        tecla(ui().txtInscriçãoEstadual, QString::fromLatin1(c.inscricao));
        EXPECT_EQ(ui().txtInscriçãoEstadual->text(), QString::fromLatin1(c.inscricao));
        EXPECT_EQ(msgs.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        EXPECT_EQ(foco(), c.mensagem ? static_cast<QWidget *>(ui().txtInscriçãoEstadual) : ui().txtInscriçãoMunicipal);
    }
    EXPECT_EQ(ui().txtInscriçãoEstadual->maxLength(), 15);
}

TEST_F(PartnerRegister, LedgerAccountAndItsGroupWarnings)
{
    abre();
    // This is the message for accounts that exist but fail, such as one that is not postable or is
    // inactive. It is used by the refused cases that carry no message of their own.
    const QString naoExiste = QStringLiteral("Conta Contábil não existe, grau inválido ou se encontra inativa. Verifique e corrija.");
    const struct {
        const char *tipo, *conta;
        bool aceita;
        const char *mensagem;   // the refusal, or the group warning of an accepted account
    } casos[] = {
        {"D", "", false, "Código inválido, não pode estar em branco, deve ser numérico e ter 10 posições."},
        {"D", "1000000000", false, nullptr},   // not postable
        {"T", "2110100099", false, nullptr},   // inactive
        {"D", "1120200001", true, nullptr},
        {"D", "2110100001", true, "Conta pertence ao grupo Passivo   . Verifique."},
        {"T", "2110100001", true, nullptr},
        {"T", "1120200001", true, "Conta pertence ao grupo Ativo     . Verifique."},
        {"C", "1120100001", true, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + c.conta);
        // Each case looks up a new partner 00009 of the case's type, because the type decides
        // which group draws a warning.
        procura(QString::fromLatin1(c.tipo), QStringLiteral("9"));
        msgs.clear();
        tecla(ui().txtContaContabil, QString::fromLatin1(c.conta));
        if (!c.aceita) {
            // A refused account leaves the account name label empty and keeps focus on the
            // account.
            EXPECT_EQ(msgs.texts(), QStringList{c.mensagem ? QString::fromUtf8(c.mensagem) : naoExiste});
            EXPECT_EQ(foco(), ui().txtContaContabil);
            EXPECT_TRUE(ui().lblNomeCContabil->text().isEmpty());
            continue;
        }
        // Accepted accounts fill the name label. Depositors given a liability account and
        // transporters given an asset account are still accepted but warned, with the group name
        // padded to a fixed width before the period.
        EXPECT_EQ(msgs.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        EXPECT_FALSE(ui().lblNomeCContabil->text().isEmpty());
        // Clients go on to the representative, the only type that shows that field. The other
        // types go to the remarks.
        EXPECT_EQ(foco(), *c.tipo == 'C' ? static_cast<QWidget *>(ui().txtRepresentante) : ui().txtObservação);
    }
}

TEST_F(PartnerRegister, RepresentativeMustExistAndBeActive)
{
    // An inactive representative, 00002, is added beside the active representative 00001.
    sql(Parceiro("R", "00002", "000000000000000", "00000000000", "F", "IN"));
    abre();
    procura(QStringLiteral("C"), QStringLiteral("9"));
    const struct {
        const char *codigo, *mensagem;
    } casos[] = {
        {"00000", "Representante inválido, verifique e corrija"},
        {"7", "Representante inválido, verifique e corrija"},
        {"2", "Representante Inativo, verifique e corrija"},
        {"1", nullptr},
    };
    // "00000" and the missing "7" are invalid, "2" is inactive, and "1" is accepted. Focus stays
    // on each refusal and moves to the remarks on acceptance.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        msgs.clear();
        tecla(ui().txtRepresentante, QString::fromLatin1(c.codigo));
        EXPECT_EQ(msgs.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        EXPECT_EQ(foco(), c.mensagem ? static_cast<QWidget *>(ui().txtRepresentante) : ui().txtObservação);
    }
    // The accepted "1" is kept padded, as "00001", with the representative's name in the label.
    EXPECT_EQ(ui().txtRepresentante->text(), QStringLiteral("00001"));
    EXPECT_EQ(ui().lblNomeRepre->text(), QStringLiteral("CE REPRESENTAÇÕES"));
}

// An existing partner with associated data asks before its document changes.
class ParceiroComDados : public frmTabZQDtc
{
protected:
    // Forcing associated data on every partner makes any shown partner ask before its document
    // changes.
    bool PossuiDadosAssociados() override { return true; }
};

TEST_F(PartnerRegister, ChangingTheDocumentOfAPartnerWithAssociatedDataAsks)
{
    // abre is given the subclass, so the override above is the one the window consults.
    abre(new ParceiroComDados);
    // "Yes" keeps the new CNPJ valid with focus on it. "No" marks the CGC invalid and sends focus
    // back to the type.
    for (bool sim : {true, false}) {
        SCOPED_TRACE(sim);
        // The partner is looked up again each round, so each answer starts from the stored
        // document.
        procura(QStringLiteral("D"), QStringLiteral("1"));
        msgs.clear();
        msgs.answers = {sim ? Resposta::Sim : Resposta::Nao};
        ui().txtCGC->defineValor(QStringLiteral("11222333000181"));
        foca(ui().txtCGC);
        enter();
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Confirmacao);
        EXPECT_TRUE(msgs.shown[0].texto.endsWith(QStringLiteral("\n\rConfirma a alteração? ")));
        EXPECT_EQ(janela->invalido(ui().txtCGC), !sim);
        EXPECT_EQ(foco(), sim ? static_cast<QWidget *>(ui().txtCGC) : ui().txtTipoEmpresa);
    }
    // Its own document asks nothing.
    procura(QStringLiteral("D"), QStringLiteral("1"));
    msgs.clear();
    foca(ui().txtCGC);
    // Enter on the unchanged stored CNPJ asks nothing and moves focus to the state registration.
    enter();
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(foco(), ui().txtInscriçãoEstadual);
}

// --- browsing and the next free code ---------------------------------------------------------

TEST_F(PartnerRegister, BrowsingWrapsBothWaysWithin99999)
{
    // Depositor 99999 extends the depositors past 00004. Client 00050 checks that browsing stays
    // inside the chosen type.
    sql(Parceiro("D", "99999") + Parceiro("C", "00050"));
    abre();
    procura(QStringLiteral("D"), QStringLiteral("2"));
    // From 00002, Next goes to 00003, then 00004, then 99999, and then wraps to 00001. Previous
    // from 00001 wraps back to 99999 and then goes to 00004.
    const struct {
        bool proximo;
        const char *mostra;
    } passos[] = {{true, "00003"}, {true, "00004"}, {true, "99999"}, {true, "00001"}, {false, "99999"}, {false, "00004"}};
    for (const auto &p : passos) {
        SCOPED_TRACE(p.mostra);
        QTest::mouseClick(p.proximo ? ui().cmdPróximo : ui().cmdAnterior, Qt::LeftButton);
        EXPECT_EQ(ui().txtCódigoEmpresa->text(), QString::fromLatin1(p.mostra));
        EXPECT_EQ(ui().txtTipoEmpresa->currentText(), QStringLiteral("D"));
        EXPECT_EQ(manutencao(), QStringLiteral("----"));
        EXPECT_EQ(foco(), ui().txtCódigoEmpresa);
    }
    // Enter after browsing confirms the shown partner, and only then is "-AEO" offered.
    enter();
    EXPECT_EQ(manutencao(), QStringLiteral("-AEO"));

    // A type without partners shows nothing and leaves the bound in the code.
    sql(QStringLiteral("DELETE FROM SUPAEMPR WHERE AEMPR_TIPO = 'T';\n"));
    // Transporter 00005 sits on a type emptied by the delete above. Next then leaves "00000" and
    // Previous leaves "99999", showing nothing and keeping the typed text.
    procura(QStringLiteral("T"), QStringLiteral("5"));
    ui().txtRazaoSocial->setText(QStringLiteral("digitado"));
    QTest::mouseClick(ui().cmdPróximo, Qt::LeftButton);
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00000"));
    QTest::mouseClick(ui().cmdAnterior, Qt::LeftButton);
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("99999"));
    EXPECT_EQ(ui().txtRazaoSocial->text(), QStringLiteral("digitado"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST_F(PartnerRegister, NextFreeCode)
{
    // Each case empties the transporters, inserts its own rows, and asks for T's next code.
    const struct {
        const char *nome;
        QString linhas;   // the type's partners
        const char *proposta;
    } casos[] = {
        {"highest 00041", Parceiro("T", "00007") + Parceiro("T", "00041"), "42"},
        {"no partner", QString(), "00001"},
        {"99999 taken with gaps", Parceiro("T", "00001") + Parceiro("T", "00002") + Parceiro("T", "00005")
                                      + Parceiro("T", "99997") + Parceiro("T", "99999"),
         "99998"},
        {"the top taken", Parceiro("T", "00003") + Parceiro("T", "99998") + Parceiro("T", "99999"), "99997"},
        {"only 99999", Parceiro("T", "99999"), "99998"},
        {"99999 and 00001", Parceiro("T", "00001") + Parceiro("T", "99999"), "99998"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("DELETE FROM SUPAEMPR WHERE AEMPR_TIPO = 'T';\n") + c.linhas);
        EXPECT_EQ(empresas::ProximoCodigo(banco(), QStringLiteral("T")), QString::fromLatin1(c.proposta));
    }
    // A type other than C, D and T proposes the clients' next code.
    EXPECT_EQ(empresas::ProximoCodigo(banco(), QStringLiteral("X")), QStringLiteral("4"));
    EXPECT_EQ(empresas::ProximoCodigo(banco(), QStringLiteral(" ")), QStringLiteral("4"));
}

TEST_F(PartnerRegister, NextFreeCodeWithEveryCodeTaken)
{
    // N is zero-padded to five digits, with substr of '0000' || N on SQLite and LPAD elsewhere, so
    // the rows match the stored code format.
    const QString codigo = tdb->engine() == test::TestEngine::Sqlite ? QStringLiteral("substr('0000' || N, -5)")
                                                                     : QStringLiteral("LPAD(CAST(N AS VARCHAR), 5, '0')");
    // The recursive query inserts every code from 00001 to 99999 for transporters.
    sql(QStringLiteral("DELETE FROM SUPAEMPR WHERE AEMPR_TIPO = 'T';\n"
                       "WITH RECURSIVE NUMEROS(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM NUMEROS WHERE N < 99999) "
                       "INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO) SELECT 'T', %1 FROM NUMEROS;\n")
            .arg(codigo));
    // With every code taken, "99999" is still what comes back.
    EXPECT_EQ(empresas::ProximoCodigo(banco(), QStringLiteral("T")), QStringLiteral("99999"));
    // After 00017 and 54321 are freed, the higher gap, 54321, is proposed.
    sql(QStringLiteral("DELETE FROM SUPAEMPR WHERE AEMPR_TIPO = 'T' AND AEMPR_CODIGO IN ('00017', '54321');\n"));
    EXPECT_EQ(empresas::ProximoCodigo(banco(), QStringLiteral("T")), QStringLiteral("54321"));
}

TEST_F(PartnerRegister, NewPartnerButtonProposesAndAKeyInTheCodeWithdrawsIt)
{
    abre();
    combo(ui().txtTipoEmpresa, QStringLiteral("D"));
    QTest::mouseClick(ui().cmdNovaEmp, Qt::LeftButton);
    // The proposal is shown unpadded, as "5".
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("5"));   // the demo's depositors run to 00004
    EXPECT_EQ(foco(), ui().txtCódigoEmpresa);
    // The button stays enabled after proposing and is disabled by the next key pressed in the
    // code.
    EXPECT_TRUE(ui().cmdNovaEmp->isEnabled());
    QTest::keyClick(ui().txtCódigoEmpresa, Qt::Key_End);   // any key, not only one that types
    EXPECT_FALSE(ui().cmdNovaEmp->isEnabled());
    // Enter pads the proposal to "00005" and starts insertion, "I---".
    enter();
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00005"));
    EXPECT_EQ(manutencao(), QStringLiteral("I---"));

    // Limpar restores the defaults: type "C", code and postal code zero, a zero CGC, "BR" and
    // "SP", the representative hidden, the type label not red, and focus on the type.
    QTest::mouseClick(ui().cmdLimpar, Qt::LeftButton);
    EXPECT_TRUE(ui().cmdNovaEmp->isEnabled());
    EXPECT_EQ(ui().txtTipoEmpresa->currentText(), QStringLiteral("C"));
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00000"));
    EXPECT_EQ(ui().txtCEP->valor(), QStringLiteral("00000000"));
    EXPECT_EQ(ui().txtCGC->valor(), QString(14, QLatin1Char('0')));
    EXPECT_EQ(ui().txtPais->currentText(), QStringLiteral("BR"));
    EXPECT_EQ(ui().txtEstado->currentText(), QStringLiteral("SP"));
    EXPECT_FALSE(ui().txtRepresentante->isVisible());
    EXPECT_FALSE(vermelho(ui().lblTipo));
    EXPECT_EQ(manutencao(), QStringLiteral("----"));
    EXPECT_EQ(foco(), ui().txtTipoEmpresa);

    // With "Z" typed straight into the type, the button puts back "C" and proposes the clients'
    // "4".
    ui().txtTipoEmpresa->setEditText(QStringLiteral("Z"));
    QTest::mouseClick(ui().cmdNovaEmp, Qt::LeftButton);
    EXPECT_EQ(ui().txtTipoEmpresa->currentText(), QStringLiteral("C"));
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("4"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

// --- with the main window -----------------------------------------------------------------

class PartnerMenu : public PartnerRegister
{
protected:
    // Builds the real main window and opens the register through its menu entry, so the tests
    // below drive a register opened from the menu.
    void SetUp() override
    {
        PartnerRegister::SetUp();
        // The base fixture's area is released, because the register here lives in the main
        // window's area.
        area.reset();
        // The station addresses are set to one fixed entry for the main window and are cleared
        // again in TearDown.
        defineEnderecosEstacao(QList<quint32>{0x0100007f});
        principal = std::make_unique<mdiMain>();
        principal->show();
        principal->activateWindow();
        // Focus checks need an active window, so the test stops here if activation times out.
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        janela = qobject_cast<frmTabZQDtc *>(principal->abreJanela(QStringLiteral("mnuTabZQDtc")));
        ASSERT_NE(janela, nullptr);
        // Puts focus on the type before the test body starts.
        foca(ui().txtTipoEmpresa);
    }
    void TearDown() override
    {
        // The main window, with the register inside it, is destroyed before the station addresses
        // are cleared and the base TearDown runs, the reverse of SetUp.
        principal.reset();
        defineEnderecosEstacao(std::nullopt);
        PartnerRegister::TearDown();
    }
    // Owns the main window for the length of each test.
    std::unique_ptr<mdiMain> principal;
};

TEST_F(PartnerMenu, FromItsMenuEntryItLooksUpBrowsesAndProposes)
{
    // The menu action is checked while the register is open.
    EXPECT_TRUE(principal->acao(QStringLiteral("mnuTabZQDtc"))->isChecked());
    procura(QStringLiteral("D"), QStringLiteral("3"));
    EXPECT_EQ(ui().txtNomeAbrev->text(), QStringLiteral("FARMAVIDA"));
    EXPECT_EQ(manutencao(), QStringLiteral("-AEO"));
    // Next from 00003 reaches 00004 and then wraps to 00001. Previous returns to 00004.
    QTest::mouseClick(ui().cmdPróximo, Qt::LeftButton);
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00004"));   // the queries' demo depositor
    QTest::mouseClick(ui().cmdPróximo, Qt::LeftButton);
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00001"));
    QTest::mouseClick(ui().cmdAnterior, Qt::LeftButton);
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00004"));
    EXPECT_FALSE(ui().cmdNovaEmp->isEnabled());   // off since the look-up, on again with "&Limpar"
    QTest::mouseClick(ui().cmdLimpar, Qt::LeftButton);
    combo(ui().txtTipoEmpresa, QStringLiteral("D"));
    QTest::mouseClick(ui().cmdNovaEmp, Qt::LeftButton);
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("5"));
    // Fim closes the register. processEvents lets the close reach the main window, which then
    // unchecks the action.
    QTest::mouseClick(ui().cmdFim, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(principal->acao(QStringLiteral("mnuTabZQDtc"))->isChecked());
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

// A new partner's unknown postal code goes through the postal-code register and back.
TEST_F(PartnerMenu, AnUnknownCepIsRegisteredThroughThePostalCodeRegister)
{
    // Depositor 00009 is a new partner, and only a new partner's unknown code leads to the postal
    // register.
    procura(QStringLiteral("D"), QStringLiteral("9"));
    foca(ui().txtCEP);
    ui().txtCEP->defineValor(QStringLiteral("13010001"));
    enter();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("CEP inválido, verifique")});
    frmTabZQCep *registro = nullptr;
    // Waits until a visible postal-code register appears among the main window's subwindows.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QMdiSubWindow *s : principal->area()->subWindowList())
            if (auto *r = qobject_cast<frmTabZQCep *>(s->widget()); r && s->isVisible())
                registro = r;
        return registro != nullptr;
    }));
    // The partner register stays disabled while the postal register is open, and the postal
    // register's caller field names the client register.
    EXPECT_FALSE(janela->isEnabled());
    EXPECT_EQ(registro->ui.xChamada->text(), ChamadaCadastroCliente);

    msgs.clear();
    // The code is typed and confirmed, the street and city are filled, and the state is set and
    // confirmed, which must leave focus on Incluir before it is clicked.
    digita(registro->ui.txtCEP, QStringLiteral("13010001"));
    enter();
    digita(registro->ui.txtEndereço, QStringLiteral("BARAO DE JAGUARA"));
    registro->ui.txtCidade->setText(QStringLiteral("CAMPINAS"));
    foca(registro->ui.txtEstado);
    registro->ui.txtEstado->setEditText(QStringLiteral("SP"));
    enter();
    ASSERT_EQ(foco(), registro->ui.cmdIncluir);
    // Incluir adds the code, and Fim closes the postal register.
    QTest::mouseClick(registro->ui.cmdIncluir, Qt::LeftButton);
    QTest::mouseClick(registro->ui.cmdFim, Qt::LeftButton);
    QCoreApplication::processEvents();

    // Back in the partner register: it is enabled, focus is on the postal code, it is still
    // inserting, the code is kept, and the street is still empty.
    EXPECT_TRUE(janela->isEnabled());
    EXPECT_EQ(foco(), ui().txtCEP);
    EXPECT_EQ(manutencao(), QStringLiteral("I---"));   // still the new partner
    EXPECT_EQ(ui().txtCEP->valor(), QStringLiteral("13010001"));
    EXPECT_TRUE(ui().txtEndereço->text().isEmpty());   // no Enter came with it
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();

    foca(ui().txtCEP);
    // Only a fresh Enter on the postal code fills street, city and state from the newly added
    // code.
    enter();
    EXPECT_EQ(ui().txtEndereço->text(), QStringLiteral("BARAO DE JAGUARA"));
    EXPECT_EQ(ui().txtCidade->text(), QStringLiteral("CAMPINAS"));
    EXPECT_EQ(ui().txtEstado->currentText(), QStringLiteral("SP"));
    EXPECT_EQ(foco(), ui().txtEndereço);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

// An SP partner typed with the rural registration passes its check on the demo database.
TEST_F(PartnerMenu, AnSPPartnerWithTheRuralRegistrationPasses)
{
    procura(QStringLiteral("T"), QStringLiteral("9"));
    ui().txtEstado->setEditText(QStringLiteral("SP"));
    // In the menu-opened window, the SP rural registration passes, moves focus on, and leaves the
    // field unmarked.
    tecla(ui().txtInscriçãoEstadual, QStringLiteral("P01100424.3/002"));
    EXPECT_EQ(foco(), ui().txtInscriçãoMunicipal);
    EXPECT_FALSE(janela->invalido(ui().txtInscriçãoEstadual));
}

}   // namespace
