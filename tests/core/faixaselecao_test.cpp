// The selection band as a window owns it: the quiet check of its dates and ranges (message and
// focus), the selection texts of a date pair, and its defaults.

#include "ScriptedMessages.h"

#include "core/db/Sessao.h"
#include "core/forms/CampoMascara.h"
#include "core/forms/FaixaSelecao.h"
#include "core/forms/Janela.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zq;
using zq::test::ScriptedMessages;

namespace {

// A test window with two masked date fields, a code pair, a number pair, two radio buttons, a
// check box and a consult button, each with the object name the band and its snapshot look up.
// declara binds them into the FaixaSelecao member: fields with widths and defaults, the date pair
// with its span check, the code and number ranges, the option group, the check box and the button,
// and then writes the defaults. The Banda fixture shows a fresh window in an active MDI area so
// focus can be asserted. The tests read what valida shows and where it puts the focus, what
// preenche puts in a snapshot, what padroes restores, and the texts TextoSelecaoDatas builds.
class JanelaBanda : public JanelaFilha
{
public:
    JanelaBanda()
    {
        setObjectName(QStringLiteral("frmTesteBanda"));
        auto *l = new QVBoxLayout(this);
        // Names the widget, appends it to the vertical layout in call order and returns it with
        // the type it was passed, so each pointer field keeps its concrete class.
        auto novo = [&](auto *w, const char *nome) {
            w->setObjectName(QString::fromLatin1(nome));
            l->addWidget(w);
            return w;
        };
        inicio = novo(new CampoMascara(QStringLiteral("##/##/####")), "txtInicial");
        fim = novo(new CampoMascara(QStringLiteral("##/##/####")), "txtFinal");
        codInicio = novo(new QLineEdit, "txtCodigoInicial");
        codFim = novo(new QLineEdit, "txtCodigoFinal");
        numInicio = novo(new QLineEdit, "txtNumeroInicial");
        numFim = novo(new QLineEdit, "txtNumeroFinal");
        opcao0 = novo(new QRadioButton(QStringLiteral("A")), "optA_0");
        opcao1 = novo(new QRadioButton(QStringLiteral("B")), "optA_1");
        caixa = novo(new QCheckBox(QStringLiteral("C")), "chkC");
        consultar = novo(new QPushButton(QStringLiteral("&Consultar")), "cmdConsultar");
    }
    // Mandatory dates and a span of at most 12 months, when asked.
    void declara(bool obrigatorias)
    {
        // The handles from campo are kept so that obrigatorio can be applied to them only when
        // mandatory dates are asked for.
        auto i = faixa.campo(inicio, TipoCampoFaixa::Data);
        auto f = faixa.campo(fim, TipoCampoFaixa::Data);
        if (obrigatorias) {
            i.obrigatorio();
            f.obrigatorio();
        }
        // valor gives the bare digits, hence the ddMMyyyy format. The span counts months
        // inclusively and ignores days: 01012024 to 01012025 gives 1*12+1-1+1 = 13 and fails,
        // while 01012024 to 31122024 gives 0*12+12-1+1 = 12 and passes.
        faixa.parDatas(inicio, fim, [this, obrigatorias](ModoValidacao) {
            const QDate de = QDate::fromString(inicio->valor(), QStringLiteral("ddMMyyyy"));
            const QDate ate = QDate::fromString(fim->valor(), QStringLiteral("ddMMyyyy"));
            if (obrigatorias && (ate.year() - de.year()) * 12 + ate.month() - de.month() + 1 > 12)
                return falha(QStringLiteral("Intervalo de datas excede 12 meses"));
            return true;
        });
        // Both code fields are text of width 4. The end's default "ZZZZ" is marked open, so the
        // snapshot reports it as aberto while it is untouched; the number end's default "99999" is
        // not marked and reads as closed.
        faixa.campo(codInicio, TipoCampoFaixa::Texto, 4);
        faixa.campo(codFim, TipoCampoFaixa::Texto, 4, QStringLiteral("ZZZZ")).abertoNoPadrao();
        // With no focus argument, a reversed code range puts the focus on the end field,
        // txtCodigoFinal, as the table test expects.
        faixa.par(codInicio, codFim, QStringLiteral("Código inicial maior que o final"));
        faixa.campo(numInicio, TipoCampoFaixa::Numero, 5, QStringLiteral("00000"));
        faixa.campo(numFim, TipoCampoFaixa::Numero, 5, QStringLiteral("99999"));
        // The trailing numInicio sends the focus of a reversed number range to the start field
        // instead.
        faixa.par(numInicio, numFim, QStringLiteral("Número inicial maior que o final"), numInicio);
        // The group's snapshot value is the index of the checked option in this list, and padroes
        // checks the first one.
        faixa.grupoOpcoes(QStringLiteral("optA"), {opcao0, opcao1});
        // true is the state padroes gives the box.
        faixa.caixaMarcacao(caixa, true);
        faixa.registra({{consultar}});
        // Applied at declaration, so the end fields start with "ZZZZ" and "99999" before any case
        // writes its texts.
        faixa.padroes();
    }

    CampoMascara *inicio, *fim;
    QLineEdit *codInicio, *codFim, *numInicio, *numFim;
    QRadioButton *opcao0, *opcao1;
    QCheckBox *caixa;
    QPushButton *consultar;
    // Built with the window before the constructor body runs, while the widget pointers are still
    // unset; nothing is declared on it until declara.
    FaixaSelecao faixa{*this};
};

class Banda : public ::testing::Test
{
protected:
    // Each run clears the session, then waits for the area to become active so that
    // QApplication::focusWidget reflects the band's focus moves.
    void SetUp() override
    {
        sessao().limpa();
        area = std::make_unique<QMdiArea>();
        area->resize(600, 600);
        janela = new JanelaBanda;
        janela->mostraEm(area.get());
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    }
    // Destroying the area is the whole teardown; janela is a raw pointer and is not deleted here.
    void TearDown() override { area.reset(); }

    std::unique_ptr<QMdiArea> area;
    JanelaBanda *janela = nullptr;
};

}   // namespace

TEST_F(Banda, QuietCheckGivesTheMessageAndFocusOfTheFirstFailure)
{
    // One row per scenario: mandatory dates or not, the six field texts, the expected box text
    // (nullptr when valida passes and shows nothing) and the object name of the widget that must
    // hold the focus afterwards.
    struct Caso {
        const char *nome;
        bool obrigatorias;
        const char *de, *ate, *codDe, *codAte, *numDe, *numAte;
        const char *mensagem;   // nullptr: passes
        const char *foco;
    };
    // Worked rows: "31022024" is not a real date, "12" against "9" fails because both are compared
    // padded ("00012" > "00009"), and in the last row the date failure is reported although the
    // code range is also reversed, so the first failure in declaration order decides.
    const Caso casos[] = {
        {"all empty and at defaults", false, "", "", "", "ZZZZ", "", "99999", nullptr, nullptr},
        {"an invalid start date", false, "31022024", "", "", "ZZZZ", "", "", "Data inválida, formato incorreto", "txtInicial"},
        {"an invalid end date", false, "", "99999999", "", "ZZZZ", "", "", "Data inválida, formato incorreto", "txtFinal"},
        {"end before start", false, "02022024", "01022024", "", "ZZZZ", "", "",
         "Data Final deve ser maior ou igual a data inicial", "txtFinal"},
        {"a mandatory date missing", true, "01022024", "", "", "ZZZZ", "", "", "Data inválida, formato incorreto", "txtFinal"},
        {"the window's span check", true, "01012024", "01012025", "", "ZZZZ", "", "", "Intervalo de datas excede 12 meses",
         "txtFinal"},
        {"a span within it", true, "01012024", "31122024", "", "ZZZZ", "", "", nullptr, nullptr},
        {"a lower-case start under the open default end", false, "", "", "abc", "ZZZZ", "", "", nullptr, nullptr},
        {"a text range reversed", false, "", "", "B", "A", "", "", "Código inicial maior que o final", "txtCodigoFinal"},
        {"a numeric range compared padded", false, "", "", "", "ZZZZ", "12", "9", "Número inicial maior que o final",
         "txtNumeroInicial"},
        {"a date failure comes before a later range", false, "99", "", "B", "A", "", "", "Data inválida, formato incorreto",
         "txtInicial"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new window per case: each declares its band once.
        area.reset();
        // SetUp is called by hand after the reset, which gives every row a new window and a new
        // band.
        SetUp();
        janela->declara(c.obrigatorias);
        janela->inicio->defineValor(QString::fromUtf8(c.de));
        janela->fim->defineValor(QString::fromUtf8(c.ate));
        janela->codInicio->setText(QString::fromUtf8(c.codDe));
        janela->codFim->setText(QString::fromUtf8(c.codAte));
        janela->numInicio->setText(QString::fromUtf8(c.numDe));
        janela->numFim->setText(QString::fromUtf8(c.numAte));
        // Created just before valida, so it records only the boxes that this check shows.
        ScriptedMessages mensagens;
        const bool passou = janela->faixa.valida();
        EXPECT_EQ(passou, c.mensagem == nullptr);
        if (c.mensagem) {
            EXPECT_EQ(mensagens.lastText(), QString::fromUtf8(c.mensagem));
            // Asserted first so that a missing focus widget stops the case instead of being
            // dereferenced.
            ASSERT_TRUE(QApplication::focusWidget());
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(c.foco));
        } else {
            EXPECT_TRUE(mensagens.shown.isEmpty()) << mensagens.lastText().toStdString();
        }
    }
}

// The snapshot pads the code to width 4 with the quote turned into a blank ("a'b" gives "a b ")
// and zero-pads the number to 5 (" 12" gives "00012"). The option group is stored as the checked
// index and the check box as 0 or 1.
TEST_F(Banda, SnapshotPaddingAndDefaults)
{
    ScriptedMessages mensagens;
    janela->declara(false);
    janela->codInicio->setText(QStringLiteral("a'b"));
    janela->numInicio->setText(QStringLiteral(" 12"));
    janela->opcao1->setChecked(true);
    janela->caixa->setChecked(false);
    ASSERT_TRUE(janela->faixa.valida());
    InstantaneoConsulta i;
    janela->faixa.preenche(i);
    EXPECT_EQ(i.texto(QStringLiteral("txtCodigoInicial")), QStringLiteral("a b "));
    EXPECT_EQ(i.texto(QStringLiteral("txtNumeroInicial")), QStringLiteral("00012"));
    EXPECT_EQ(i.opcao(QStringLiteral("optA")), 1);
    EXPECT_EQ(i.opcao(QStringLiteral("chkC")), 0);
    EXPECT_TRUE(i.aberto(QStringLiteral("txtCodigoFinal")));
    EXPECT_FALSE(i.aberto(QStringLiteral("txtNumeroFinal")));

    // "&Limpar": the defaults and the first options, the check box as declared.
    janela->faixa.padroes();
    EXPECT_EQ(janela->codInicio->text(), QString());
    EXPECT_EQ(janela->codFim->text(), QStringLiteral("ZZZZ"));
    EXPECT_EQ(janela->numFim->text(), QStringLiteral("99999"));
    EXPECT_TRUE(janela->opcao0->isChecked());
    EXPECT_TRUE(janela->caixa->isChecked());
    // The first field declared in the band, the start date, is the one primeiroCampo returns.
    EXPECT_EQ(janela->faixa.primeiroCampo(), janela->inicio);
}

TEST_F(Banda, AFieldCheckedOnTheFormIsReplayedAtItsPlace)
{
    // A key field the window registers on the form itself (as the kit registers a unit), declared
    // first in the band: the band's check runs that check once, before the later range.
    for (const bool aceita : {false, true}) {
        SCOPED_TRACE(aceita);
        area.reset();
        SetUp();
        JanelaBanda &j = *janela;
        // Only this band field is marked as checked on the form; the check itself is attached to
        // the form's own field further down, after registra.
        j.faixa.campo(j.codInicio, TipoCampoFaixa::Texto, 4).checaNoFormulario();
        j.faixa.campo(j.numInicio, TipoCampoFaixa::Numero, 5);
        j.faixa.campo(j.numFim, TipoCampoFaixa::Numero, 5, QStringLiteral("99999"));
        j.faixa.par(j.numInicio, j.numFim, QStringLiteral("Número inicial maior que o final"), j.numInicio);
        j.faixa.registra({{j.consultar}});
        int vezes = 0;
        // vezes counts the runs, so the test can show that the band's check runs the form's check
        // exactly once.
        j.campo(j.codInicio).checa([&](ModoValidacao) {
            ++vezes;
            // When aceita is true the || short-circuits and falha is never called. When it is
            // false, "Chave recusada" is the only box and the focus stays on the code field.
            // Otherwise the "12" over "9" range fails and takes the focus to the start number.
            return aceita || j.falha(QStringLiteral("Chave recusada"));
        });
        j.codInicio->setText(QStringLiteral("A"));
        j.numInicio->setText(QStringLiteral("12"));
        j.numFim->setText(QStringLiteral("9"));
        ScriptedMessages mensagens;
        EXPECT_FALSE(j.faixa.valida());
        EXPECT_EQ(vezes, 1);
        EXPECT_EQ(mensagens.texts(),
                  QStringList{aceita ? QStringLiteral("Número inicial maior que o final") : QStringLiteral("Chave recusada")});
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget(), aceita ? static_cast<QWidget *>(j.numInicio) : j.codInicio);
    }
}

// The day loses its leading zero ("01" gives "1") while the month keeps it. One empty end switches
// to the "A PARTIR DE" or "ATÉ" form, and both empty give back the caller's all-dates text
// unchanged.
TEST(SelecaoDatas, FourForms)
{
    const QString p = QStringLiteral("EMISSÃO");
    const QString todos = QStringLiteral("TODAS AS DATAS");
    EXPECT_EQ(TextoSelecaoDatas(p, QStringLiteral("01022024"), QStringLiteral("15122024"), todos),
              QStringLiteral("EMISSÃO DE: 1/02/2024 ATÉ 15/12/2024"));
    EXPECT_EQ(TextoSelecaoDatas(p, QStringLiteral("01022024"), QString(), todos), QStringLiteral("EMISSÃO A PARTIR DE: 1/02/2024"));
    EXPECT_EQ(TextoSelecaoDatas(p, QString(), QStringLiteral("15122024"), todos), QStringLiteral("EMISSÃO ATÉ: 15/12/2024"));
    EXPECT_EQ(TextoSelecaoDatas(p, QString(), QString(), todos), todos);
}
