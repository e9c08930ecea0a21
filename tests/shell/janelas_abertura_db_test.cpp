// Every window of the window factory, opened as the demo user opens it (its menu entry in the
// main window on the demo's screen; a window that opens only from another, through that one, with
// data in it): each control shows its whole text, lies inside the window, no two input controls
// overlap, and the focus starts on the control its tab order puts first; the pick lists F2 opens
// from each window show theirs whole too, and so does the about box over the longest caption. And
// every access key of every window reaches one control: the one that shows it. A window
// registered in the factory is covered from that day on.

#include "JanelaPrincipalTeste.h"

#include "core/dialogs/frmGridAll.h"
#include "core/forms/EstadoTelas.h"
#include "core/forms/Foco.h"
#include "core/forms/Formulario.h"
#include "core/forms/Menu.h"
#include "core/grid/Grade.h"
#include "shell/FabricaJanelas.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QHeaderView>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTextEdit>
#include <QTimer>

#include <functional>

using namespace zq;
using zq::test::digita;

namespace {

// Where the focus is when each window has opened: the first control of its tab order that can
// take it.
const QHash<QString, QString> FocoInicial = {
    {"frmConTabCon", "txtMatriculaInicial"},
    {"frmConZQEst", "txtCódigoEmpresa"},
    {"frmConZQOeDet", "txtCódigoEmpresa"},
    {"frmConZQOea", "txtDataAtInicial"},
    {"frmConZQOeb", "txtDataAtInicial"},
    {"frmConZQGer", "txtInicial"},
    {"frmConZQOes", "txtInicial"},
    {"frmConZQDpf", "txtInicial"},
    {"frmConZQOeRom", "txtUnidade"},
    {"frmConZQOex", "txtDataAtInicial"},
    {"frmConZQOtp", "txtInicial"},
    {"frmGridConFun", "txtFuncaoInicial"},
    {"frmMovZQBxa", "txtUnidade"},
    {"frmMovZQObsCop", "txtOrdemExpInicial"},
    {"frmMovZQOeb", "cmdLimpar"},
    {"frmMovZQImp", "txtUnidade"},
    {"frmMovZQLoc", "txtCodigoItem"},
    {"frmMovZQLoi", "txtCodigoItem"},
    {"frmMovZQOeVol", "txtUnidade"},
    {"frmConZQOeVol", "txtUnidade"},
    {"frmMovZQRom", "txtUnidade"},
    {"frmMovZQSep", "txtUnidade"},
    {"frmMovZQSepDet", "grdconsulta"},   // "&Limpar" first; the grid is filled at once and focused
    {"frmMovZQSepVer", "grdconsulta"},   // "&Limpar" first; its focus event fills the grid and focuses it
    {"frmMovZQTrn", "txtCodigoItem"},
    {"frmSobre", "cmdok"},
    {"frmTabAmb", "chkAmbTelas"},
    {"frmTabZQCep", "txtCEP"},
    {"frmTabZQConPer", "txtEmpresaInicial"},
    {"frmTabZQDtc", "txtTipoEmpresa"},
    {"frmTabZQEnd", "txtCodEnd"},
    {"frmTabZQFun", "txtCódigo"},
    {"frmTabZQImp", "txtLocalAnexos"},
    {"frmTabZQItem", "txtCódigoItem"},
    {"frmTabZQLoc", "txtCódigoEmpresa"},
    {"frmTabZQPer", "txtMatricula"},
    {"frmTabZQPerCop", "txtMatriculaInicial"},
    {"frmTabZQPerEmp", "txtMatricula"},
};

// The grids (window.grid) whose columns are wider than the window by design: the user scrolls them
// sideways.
const QSet<QString> GradesQueRolam = {
    QStringLiteral("frmTabZQEnd.grdconsulta"),   // fifteen columns of an address
    // The manifest window's orders: every value of an order, from its number to its depositor.
    QStringLiteral("frmMovZQRom.grdconsulta"),
    QStringLiteral("frmMovZQRom.grdconsultaT"),
    // The pick lists: a row holds every column of the table picked from.
    QStringLiteral("frmBuscaCDT.grdconsulta"),
    QStringLiteral("frmBuscaCEP.grdconsulta"),
    QStringLiteral("frmBuscaCC.grdconsulta"),
    QStringLiteral("frmGridAplicação.grdconsulta"),
    QStringLiteral("frmGridAll.grdconsulta"),
};

// The caption as shown, without the access key's mark.
QString SemAtalho(QString texto)
{
    texto.replace(QLatin1String("&&"), QString(QChar(1)));
    texto.remove(QLatin1Char('&'));
    texto.replace(QChar(1), QLatin1Char('&'));
    return texto;
}

// A control of the window's design; the inner parts of grids, lists, combo and spin boxes are
// theirs, not the window's.
bool ControleProprio(const QWidget *w, const QWidget *janela)
{
    if (!EhControle(w))
        return false;
    for (const QWidget *p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || qobject_cast<const QComboBox *>(p))
            return false;
    return true;
}

// A control that takes input: typed into, clicked or chosen in.
bool Entrada(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractButton *>(w)
           || qobject_cast<const QAbstractItemView *>(w);
}

QRect NaJanela(const QWidget *w, const QWidget *janela) { return QRect(w->mapTo(janela, QPoint(0, 0)), w->size()); }

QString Nome(const QWidget *w) { return w->objectName(); }

// The cells of a grid, title rows included, whose text its column does not show whole: the text
// drawn in the grid's font (bold where the cell is) within the column's pixels less the pixel
// the grid leaves on the left and the blank it leaves on the right of a right-aligned text (the
// stricter room is asked of every cell). Hidden columns (width 0) show nothing.
QStringList CelulasCortadas(const Grade &g)
{
    QStringList out;
    for (int c = 0; c < g.cols(); ++c) {
        const int twips = g.colWidth(c);
        if (twips <= 0)
            continue;
        const int pixels = std::max(1, (twips + TwipsPorPixel / 2) / TwipsPorPixel);
        for (int l = 0; l < g.rows(); ++l) {
            QString texto = g.textMatrix(l, c);
            while (!texto.isEmpty() && texto.back().isSpace())
                texto.chop(1);
            if (texto.isEmpty())
                continue;
            QFont f = g.font();
            f.setBold(g.cellFontBold(l, c));
            const int tem = pixels - 1 - std::max(1, QFontMetrics(f).horizontalAdvance(QLatin1Char(' ')));
            const int precisa = QFontMetrics(f).horizontalAdvance(texto);
            if (precisa > tem)
                out << QStringLiteral("%1 (%2, %3): \"%4\" needs %5 px, its column shows %6")
                           .arg(Nome(&g))
                           .arg(l)
                           .arg(c)
                           .arg(texto)
                           .arg(precisa)
                           .arg(tem);
        }
    }
    return out;
}

// The title cells of a grid whose text runs up to the line that closes the cell on the right:
// ink in the pixel column beside that line, where the last letter merges into it.
QStringList TitulosNaBorda(const Grade &g)
{
    QStringList out;
    QHeaderView *cab = g.horizontalHeader();
    if (g.fixedRows() <= 0 || !cab->isVisible() || cab->height() <= 0)
        return out;
    const QImage imagem = cab->viewport()->grab().toImage();
    const QColor fundo = cab->palette().color(QPalette::Button);
    const int altura = cab->height() / g.fixedRows();
    for (int c = g.fixedCols(); c < g.cols(); ++c) {
        const int secao = c - g.fixedCols();
        const int x = cab->sectionViewportPosition(secao), largura = cab->sectionSize(secao);
        if (largura <= 2 || x < 0 || x + largura > imagem.width())
            continue;
        for (int l = 0; l < g.fixedRows(); ++l) {
            if (g.textMatrix(l, c).trimmed().isEmpty())
                continue;
            for (int y = l * altura + 1; y < (l + 1) * altura - 1 && y < imagem.height(); ++y)
                if (imagem.pixelColor(x + largura - 2, y) != fundo) {
                    out << QStringLiteral("%1 (%2, %3): \"%4\" runs into the line closing its cell")
                               .arg(Nome(&g))
                               .arg(l)
                               .arg(c)
                               .arg(g.textMatrix(l, c).trimmed());
                    break;
                }
        }
    }
    return out;
}

// What the user would not see whole in the window as it stands.
QStringList Problemas(QWidget *janela)
{
    QStringList out;
    QList<QWidget *> entradas;
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        if (!w->isVisible() || !ControleProprio(w, janela))
            continue;
        const QFontMetrics fm = w->fontMetrics();
        const auto corta = [&](const QString &texto, int largura, int disponivel) {
            out << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(Nome(w), texto).arg(largura).arg(disponivel);
        };
        if (auto *b = qobject_cast<QPushButton *>(w)) {
            const QString t = SemAtalho(b->text());
            int precisa = t.isEmpty() ? 0 : fm.horizontalAdvance(t);
            if (!b->icon().isNull())
                precisa += b->iconSize().width() + 4;
            const int tem = b->width() - 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
            if (precisa > tem)
                corta(t, precisa, tem);
            if (!t.isEmpty() && fm.height() > b->height())
                out << QStringLiteral("%1: text %2 px high, button %3").arg(Nome(w)).arg(fm.height()).arg(b->height());
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            auto *b = static_cast<QAbstractButton *>(w);
            const QString t = SemAtalho(b->text());
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            const QRect conteudo = b->style()->subElementRect(
                qobject_cast<QCheckBox *>(w) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
            const int tem = b->width() - conteudo.x();
            if (!t.isEmpty() && fm.horizontalAdvance(t) > tem)
                corta(t, fm.horizontalAdvance(t), tem);
            if (!t.isEmpty() && fm.height() > b->height())
                out << QStringLiteral("%1: text %2 px high, box %3").arg(Nome(w)).arg(fm.height()).arg(b->height());
        } else if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->displayText().isEmpty()) {
            QStyleOptionFrame opt;
            opt.initFrom(e);
            opt.rect = e->rect();
            opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
            const QMargins m = e->textMargins();
            const int tem = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).width() - m.left() - m.right() - 4;
            const int precisa = fm.horizontalAdvance(e->displayText());
            if (precisa > tem)
                corta(e->displayText(), precisa, tem);
        } else if (auto *c = qobject_cast<QComboBox *>(w); c && !c->currentText().isEmpty()) {
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            opt.editable = c->isEditable();
            const int tem = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width() - 4;
            const int precisa = fm.horizontalAdvance(c->currentText());
            if (precisa > tem)
                corta(c->currentText(), precisa, tem);
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            if (!l->text().trimmed().isEmpty()) {
                if (l->wordWrap()) {
                    const int precisa = l->heightForWidth(l->width());
                    if (precisa > l->height())
                        out << QStringLiteral("%1: \"%2\" wraps to %3 px, has %4").arg(Nome(w), l->text()).arg(precisa).arg(l->height());
                } else {
                    const QSize precisa = l->sizeHint();
                    if (precisa.width() > l->width())
                        corta(SemAtalho(l->text()), precisa.width(), l->width());
                    if (fm.height() > l->height())
                        out << QStringLiteral("%1: text %2 px high, label %3").arg(Nome(w)).arg(fm.height()).arg(l->height());
                }
            }
        }
        if (auto *g = qobject_cast<Grade *>(w))
            out << CelulasCortadas(*g) << TitulosNaBorda(*g);
        // A grid shows its last column whole, unless the window's design scrolls it sideways.
        if (auto *g = qobject_cast<Grade *>(w); g && !GradesQueRolam.contains(Nome(janela) + QLatin1Char('.') + Nome(w))
                                                 && g->horizontalHeader()->length() > g->viewport()->width())
            out << QStringLiteral("%1: its columns need %2 px, it shows %3")
                       .arg(Nome(w))
                       .arg(g->horizontalHeader()->length())
                       .arg(g->viewport()->width());
        // Inside the window, and inside the frame that holds it.
        if (!janela->rect().contains(NaJanela(w, janela)))
            out << QStringLiteral("%1: outside the window (%2,%3 %4x%5 in %6x%7)")
                       .arg(Nome(w))
                       .arg(NaJanela(w, janela).x())
                       .arg(NaJanela(w, janela).y())
                       .arg(w->width())
                       .arg(w->height())
                       .arg(janela->width())
                       .arg(janela->height());
        else if (w->parentWidget() != janela && !w->parentWidget()->rect().contains(w->geometry()))
            out << QStringLiteral("%1: outside its frame %2").arg(Nome(w), Nome(w->parentWidget()));
        if (Entrada(w))
            entradas << w;
    }
    for (int i = 0; i < entradas.size(); ++i)
        for (int j = i + 1; j < entradas.size(); ++j) {
            QWidget *a = entradas[i];
            QWidget *b = entradas[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            if (NaJanela(a, janela).intersects(NaJanela(b, janela)))
                out << QStringLiteral("%1 and %2 overlap").arg(Nome(a), Nome(b));
        }
    return out;
}

class JanelasAbertura;

// The windows that open only from another one, as the user gets to them.
struct Filha {
    const char *formulario;
    const char *entrada;   // the menu entry of the window it opens from
    std::function<void(JanelasAbertura &, QWidget *)> abre;
    // Where the focus is once `abre` is done, when the window is the one of the entry itself
    // (filled by the user): not the window's first focus.
    const char *foco = nullptr;
};

// The Parts' own captions that share a letter with an earlier control of their window: the
// earlier one holds the letter, these are reached by Tab.
const QSet<QString> LetrasRepetidasProprias = {
    QStringLiteral("frmTabZQPer.cmdExcluirT"),   // "&Excluir" holds E, even while it is off
};

// What some letters reach (window, letter, control).
const struct {
    const char *janela;
    char letra;
    const char *dono;
} DonosEsperados[] = {
    {"frmTabZQPer", 'E', "cmdExcluir"},
    {"frmTabZQPer", 'C', "cmdCopia"},
    {"frmTabZQDtc", 'L', "cmdLimpar"},
    {"frmTabZQDtc", 'F', "cmdFim"},
    {"frmTabZQDtc", 'E', "cmdExcluir"},
    {"frmTabZQDtc", 'N', "cmdAnterior"},
    {"frmTabZQDtc", 'P', "cmdPróximo"},
    {"frmTabZQDtc", 'S', "lblStatus"},
    {"frmTabZQEnd", 'F', "cmdFim"},
    {"frmTabZQEnd", 'L', "cmdLimpar"},
    {"frmTabZQEnd", 'C', "lblCEP"},
    {"frmTabZQItem", 'D', "lblDescrição"},
};

// The pick lists F2 opens from the windows as they open (or from their parents for the child
// windows): every one of them is met.
const QStringList ListasEsperadas = {
    QStringLiteral("frmBuscaCDT"), QStringLiteral("frmBuscaCEP"), QStringLiteral("frmCalendar"),
    QStringLiteral("frmGridAll"),  QStringLiteral("frmGridAplicação"),
};

class JanelasAbertura : public test::JanelaPrincipalTeste
{
public:
    static void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

    // Service 2 of the demo depositor 00001 in unit 01: one order of far more AD-ARROZ5KG than the
    // stock holds, so that its plan has shortage lines.
    void servicoEmFalta()
    {
        test::OrdemTeste o;
        o.depositante = QStringLiteral("00001");
        o.numeroOE = QStringLiteral("0000000902");
        o.notaFiscal = QStringLiteral("0000000902");
        o.cliente = QStringLiteral("00001");
        o.transportadora = QStringLiteral("00001");
        o.emissao = QDate(2024, 3, 1);
        o.linhas.push_back(test::LinhaTeste::de(QStringLiteral("01"), QStringLiteral("AD-ARROZ5KG"), QStringLiteral("99999")));
        test::ConstrutorOrdens(banco(), tdb->serverKind()).grava(o);
        test::MontaAtendimento(banco(), tdb->serverKind(), QStringLiteral("2")).ordem(o.numeroOE);
    }

    // Service 3 of the demo depositor 00001, confirmed: an order for each of the demo's two
    // clients of the longest names, both shipped by carrier 00001.
    void servicoRomaneio()
    {
        test::MontaAtendimento servico(banco(), tdb->serverKind(), QStringLiteral("3"), atendimento::Estado::AImprimir);
        for (const auto &[numero, cliente] : {std::pair{"0000000911", "00001"}, {"0000000912", "00002"}}) {
            test::OrdemTeste o;
            o.depositante = QStringLiteral("00001");
            o.numeroOE = o.notaFiscal = QString::fromLatin1(numero);
            o.cliente = QString::fromLatin1(cliente);
            o.transportadora = QStringLiteral("00001");
            o.emissao = QDate(2024, 3, 1);
            o.linhas.push_back(test::LinhaTeste::de(QStringLiteral("01"), QStringLiteral("AD-ARROZ5KG"), QStringLiteral("1")));
            test::ConstrutorOrdens(banco(), tdb->serverKind()).grava(o);
            servico.ordem(o.numeroOE);
        }
    }

protected:
    using Visita = std::function<void(QWidget *janela, const QString &formulario)>;

    // Every window of the factory, then those that open only from another, each opened as the
    // user opens it and handed to 'visita' once the focus is in it, then closed.
    void percorre(const Visita &visita)
    {
        QStringList formularios = formulariosRegistrados();
        formularios.sort();
        ASSERT_FALSE(formularios.isEmpty());
        for (const QString &formulario : std::as_const(formularios)) {
            const EntradaMenu *entrada = nullptr;
            for (const EntradaMenu &e : EntradasMenu())
                if (e.formulario.compare(formulario, Qt::CaseInsensitive) == 0)
                    entrada = &e;
            if (entrada && entrada->tipo == TipoEntradaMenu::Janela) {
                QWidget *janela = principal->abreJanela(entrada->nome);
                EXPECT_NE(janela, nullptr) << formulario.toStdString();
                if (janela) {
                    esperaFocoEm(janela);
                    QCoreApplication::processEvents();
                    visita(janela, formulario);
                }
            } else {
                abreDialogo(formulario, visita);
            }
            fechaTodas();
        }
        for (const Filha &f : filhas()) {
            const QString formulario = QString::fromLatin1(f.formulario);
            QWidget *pai = principal->abreJanela(QString::fromLatin1(f.entrada));
            ASSERT_NE(pai, nullptr) << f.entrada;
            esperaFocoEm(pai);
            f.abre(*this, pai);
            ASSERT_TRUE(QTest::qWaitFor([&] { return aberta(f.formulario) != nullptr; })) << f.formulario;
            QWidget *janela = aberta(f.formulario);
            esperaFocoEm(janela);
            QCoreApplication::processEvents();
            focoDaVisita = f.foco ? QString::fromLatin1(f.foco) : QString();
            visita(janela, formulario);
            focoDaVisita.clear();
            fechaTodas();
        }
    }

    // A dialog: shown as its entry shows it, without waiting for its answer.
    void abreDialogo(const QString &formulario, const Visita &visita)
    {
        std::unique_ptr<QWidget> w(fabricaJanela(formulario)());
        ASSERT_NE(w, nullptr) << formulario.toStdString();
        if (qobject_cast<QDialog *>(w.get()))
            w->setParent(principal.get(), w->windowFlags() | Qt::Dialog);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        esperaFocoEm(w.get());
        QCoreApplication::processEvents();
        visita(w.get(), formulario);
        w->close();
        w.reset();
        principal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    }

    // The window checked as it opened: its controls, its place in the area and its first focus.
    void confere(QWidget *janela, const QString &formulario)
    {
        SCOPED_TRACE(formulario.toStdString());
        ASSERT_NE(janela, nullptr);
        const QStringList problemas = Problemas(janela);
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
        if (auto *sub = qobject_cast<QMdiSubWindow *>(janela->parentWidget())) {
            const QRect area = principal->area()->viewport()->rect();
            EXPECT_TRUE(area.contains(sub->geometry()))
                << "the window lies outside the area of the demo's screen: " << sub->width() << "x" << sub->height()
                << " at " << sub->x() << "," << sub->y() << " in " << area.width() << "x" << area.height();
        }
        QWidget *foco = QApplication::focusWidget();
        const QString focado = foco && (foco == janela || janela->isAncestorOf(foco)) ? Nome(foco) : QString();
        vistas.insert(formulario);
        if (!focoDaVisita.isEmpty())
            EXPECT_EQ(focado.toStdString(), focoDaVisita.toStdString()) << "focus after the user's steps";
        else if (FocoInicial.contains(formulario))
            EXPECT_EQ(focado.toStdString(), FocoInicial.value(formulario).toStdString()) << "first focus";
        else
            ADD_FAILURE() << "no first focus listed for the window; it opened on \"" << focado.toStdString() << "\"";
        if (janela->windowTitle().size() > legendaMaisLonga.size())
            legendaMaisLonga = janela->windowTitle();
    }

    // F2 in each field of the window that has a pick list, as it stands: the list shows its
    // controls whole once filled, and is closed without a pick.
    void abreListas(QWidget *janela, const QString &formulario)
    {
        auto *f = dynamic_cast<Formulario *>(janela);
        if (!f)
            return;
        QStringList nomes = f->nomesSeletores();
        nomes.sort();
        for (const QString &nome : std::as_const(nomes)) {
            QWidget *campo = nullptr;
            for (QWidget *w : janela->findChildren<QWidget *>())
                if (w->objectName().toUpper() == nome)
                    campo = w;
            if (!campo || !campo->isVisible() || !campo->isEnabled() || campo->focusPolicy() == Qt::NoFocus)
                continue;
            campo->setFocus(Qt::TabFocusReason);
            if (!QTest::qWaitFor([campo] { return QApplication::focusWidget() == campo; }, 1000))
                continue;   // its entry sent the focus elsewhere
            bool visto = false;
            QTimer::singleShot(0, janela, [&, campo] {
                visto = true;
                auto *lista = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!lista)
                    return;
                if (auto *g = qobject_cast<frmGridAll *>(lista))
                    EXPECT_TRUE(QTest::qWaitFor([g] { return !g->preenchimentoPendente(); }));
                else if (auto *processar = lista->findChild<QPushButton *>(QStringLiteral("cmdConsultar"));
                         processar && processar->isEnabled())
                    QTest::mouseClick(processar, Qt::LeftButton);
                QCoreApplication::processEvents();
                listas.insert(lista->objectName());
                const QStringList problemas = Problemas(lista);
                EXPECT_TRUE(problemas.isEmpty()) << formulario.toStdString() << ", F2 in " << Nome(campo).toStdString()
                                                 << ": " << lista->objectName().toStdString() << "\n"
                                                 << problemas.join(QLatin1Char('\n')).toStdString();
                lista->reject();
            });
            QTest::keyClick(campo, Qt::Key_F2);
            EXPECT_TRUE(QTest::qWaitFor([&] { return visto; }));
            msgs.clear();
            // The main window active again, as after the list.
            principal->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        }
    }

    void fechaTodas()
    {
        principal->area()->closeAllSubWindows();
        EXPECT_TRUE(QTest::qWaitFor([this] { return principal->area()->subWindowList().isEmpty(); }));
        QCoreApplication::processEvents();
        msgs.clear();
    }

    static std::vector<Filha> filhas();

    QSet<QString> vistas;
    QSet<QString> listas;   // the pick lists met
    QString focoDaVisita;   // the focus a visit after the user's steps expects (empty: the first)
    QString legendaMaisLonga;
};

// The closing window shows the demo service's orders; a double click on the first opens its notes.
void abreObservacoes(QWidget *bxa)
{
    for (const auto &[campo, texto] : {std::pair{"txtUnidade", "01"}, {"txtCódigoEmpresa", "1"}, {"txtAtendimento", "1"}}) {
        auto *c = bxa->findChild<QLineEdit *>(QString::fromUtf8(campo));
        ASSERT_NE(c, nullptr) << campo;
        digita(c, QString::fromLatin1(texto));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    auto *ordens = bxa->findChild<Grade *>(QStringLiteral("grdconsultaT"));
    ASSERT_TRUE(QTest::qWaitFor([ordens] { return ordens->rows() > 1 && !ordens->textMatrix(1, 0).trimmed().isEmpty(); }));
    QPoint p;
    QWidget *celula = ordens->localCelula(1, 0, &p);
    ASSERT_NE(celula, nullptr);
    QTest::mouseDClick(celula, Qt::LeftButton, {}, p);
}

std::vector<Filha> JanelasAbertura::filhas()
{
    return {
        {"frmTabZQPerCop", "mnuTabZQPer",
         [](JanelasAbertura &t, QWidget *per) {
             digita(per->findChild<QLineEdit *>(QStringLiteral("txtMatricula")), QStringLiteral("RESTRITO"));
             t.enter();
             auto *copia = per->findChild<QPushButton *>(QStringLiteral("cmdCopia"));
             ASSERT_TRUE(QTest::qWaitFor([copia] { return copia->isEnabled(); }));
             QTest::mouseClick(copia, Qt::LeftButton);
         }},
        {"frmTabZQEnd", "mnuTabZQDtc",
         [](JanelasAbertura &t, QWidget *dtc) {
             auto *tipo = dtc->findChild<QComboBox *>(QStringLiteral("txtTipoEmpresa"));
             test::foca(tipo);
             tipo->setEditText(QStringLiteral("C"));
             t.enter();
             digita(dtc->findChild<QLineEdit *>(QStringLiteral("txtCódigoEmpresa")), QStringLiteral("1"));
             t.enter();
             auto *outros = dtc->findChild<QPushButton *>(QStringLiteral("cmdOutrosEndereços"));
             ASSERT_TRUE(QTest::qWaitFor([outros] { return outros->isEnabled(); }));
             QTest::mouseClick(outros, Qt::LeftButton);
         }},
        {"frmMovZQSepVer", "mnuMovZQSep",
         [](JanelasAbertura &, QWidget *sep) {
             mostraServico(sep);
             QTest::mouseClick(sep->findChild<QPushButton *>(QStringLiteral("cmdVerificar")), Qt::LeftButton);
         }},
        // The plan of a service the stock does not cover: shortage lines under the item.
        {"frmMovZQSepVer", "mnuMovZQSep",
         [](JanelasAbertura &t, QWidget *sep) {
             t.servicoEmFalta();
             mostraServico(sep, "2");
             QTest::mouseClick(sep->findChild<QPushButton *>(QStringLiteral("cmdVerificar")), Qt::LeftButton);
         }},
        {"frmMovZQSepDet", "mnuMovZQSep",
         [](JanelasAbertura &, QWidget *sep) {
             mostraServico(sep);
             auto *servico = sep->findChild<Grade *>(QStringLiteral("grdconsultaT"));
             QPoint p;
             QWidget *celula = servico->localCelula(1, 0, &p);
             ASSERT_NE(celula, nullptr);
             QTest::mouseDClick(celula, Qt::LeftButton, {}, p);
         }},
        // The manifest window with orders in both grids: a candidate of each long client name,
        // the second added to the manifest by a double click.
        {"frmMovZQRom", "mnuMovZQRom",
         [](JanelasAbertura &t, QWidget *rom) {
             t.servicoRomaneio();
             for (const auto &[campo, texto] : {std::pair{"txtUnidade", "01"}, {"txtCódigoTransp", "1"}}) {
                 auto *c = rom->findChild<QLineEdit *>(QString::fromUtf8(campo));
                 ASSERT_NE(c, nullptr) << campo;
                 digita(c, QString::fromLatin1(texto));
                 t.enter();
             }
             t.enter();   // the proposed manifest number
             auto *candidatas = rom->findChild<Grade *>(QStringLiteral("grdconsulta"));
             ASSERT_TRUE(QTest::qWaitFor([candidatas] { return candidatas->rows() > 2; }));
             QPoint p;
             QWidget *celula = candidatas->localCelula(2, 0, &p);
             ASSERT_NE(celula, nullptr);
             QTest::mouseDClick(celula, Qt::LeftButton, {}, p);
             auto *romaneio = rom->findChild<Grade *>(QStringLiteral("grdconsultaT"));
             ASSERT_TRUE(QTest::qWaitFor([romaneio] { return romaneio->rows() > 1 && !romaneio->textMatrix(1, 1).trimmed().isEmpty(); }));
         },
         "cmdTodos"},
        {"frmMovZQOeb", "mnuMovZQBxa", [](JanelasAbertura &, QWidget *bxa) { abreObservacoes(bxa); }},
        {"frmMovZQObsCop", "mnuMovZQBxa",
         [](JanelasAbertura &, QWidget *bxa) {
             abreObservacoes(bxa);
             QWidget *oeb = nullptr;
             ASSERT_TRUE(QTest::qWaitFor([&] {
                 oeb = bxa->window()->findChild<QWidget *>(QStringLiteral("frmMovZQOeb"));
                 return oeb && oeb->isVisible();
             }));
             // The copy is offered for stored notes only.
             auto *texto = oeb->findChild<QTextEdit *>(QStringLiteral("txtObservações"));
             test::foca(texto);
             QTest::keyClicks(texto, QStringLiteral("Entregar pela porta dos fundos"));
             QTest::mouseClick(oeb->findChild<QPushButton *>(QStringLiteral("cmdIncluir")), Qt::LeftButton);
             auto *copiar = oeb->findChild<QPushButton *>(QStringLiteral("cmdCopiar"));
             ASSERT_TRUE(QTest::qWaitFor([copiar] { return copiar->isEnabled(); }));
             QTest::mouseClick(copiar, Qt::LeftButton);
         }},
    };
}

}   // namespace

TEST_F(JanelasAbertura, EveryWindowShowsItsControlsWholeAndOpensOnTheFirstOfItsTabOrder)
{
    servicoDemo();
    mostra();
    percorre([this](QWidget *janela, const QString &formulario) {
        confere(janela, formulario);
        abreListas(janela, formulario);
    });

    // Every window listed was met: a window that left the factory leaves the list too.
    for (auto it = FocoInicial.constBegin(); it != FocoInicial.constEnd(); ++it)
        EXPECT_TRUE(vistas.contains(it.key())) << it.key().toStdString();
    // Every pick list was opened.
    for (const QString &l : ListasEsperadas)
        EXPECT_TRUE(listas.contains(l)) << l.toStdString();

    // The about box names the window that was active last: the one of the longest caption.
    ASSERT_FALSE(legendaMaisLonga.isEmpty());
    telas().NomeTelaAtiva = QStringLiteral("frmMovZQSepVer");
    telas().TituloTelaAtiva = legendaMaisLonga;
    abreDialogo(QStringLiteral("frmSobre"), [this](QWidget *janela, const QString &formulario) {
        auto *legenda = janela->findChild<QLineEdit *>(QStringLiteral("txtDescrição"));
        ASSERT_NE(legenda, nullptr);
        EXPECT_EQ(legenda->text(), legendaMaisLonga);
        confere(janela, formulario);
    });
    EXPECT_EQ(fins, 0);
}

// For each window, what each Alt+letter shown in it reaches: the control that shows the letter,
// never another (a button wins over a label, the first of the design over a later one), so no
// letter reaches two controls and none is shadowed.
TEST_F(JanelasAbertura, EveryAccessKeyReachesTheControlThatShowsIt)
{
    servicoDemo();
    mostra();
    QHash<QString, QMap<QChar, QString>> tabela;   // window -> letter -> control reached
    percorre([&](QWidget *janela, const QString &formulario) {
        SCOPED_TRACE(formulario.toStdString());
        auto *f = dynamic_cast<Formulario *>(janela);
        ASSERT_NE(f, nullptr);
        QMap<QChar, QString> &letras = tabela[formulario];
        for (const auto &[letra, w] : f->acessos()) {
            const QChar l(letra);
            QWidget *dono = f->donoAcesso(letra);
            ASSERT_NE(dono, nullptr);
            letras.insert(l, Nome(dono));
            if (dono != w && !LetrasRepetidasProprias.contains(formulario + QLatin1Char('.') + Nome(w)))
                ADD_FAILURE() << "Alt+" << QString(l).toStdString() << ": " << Nome(w).toStdString()
                              << " shows the letter, " << Nome(dono).toStdString() << " takes it";
        }
    });
    for (const auto &e : DonosEsperados)
        EXPECT_EQ(tabela.value(QString::fromLatin1(e.janela)).value(QChar::fromLatin1(e.letra)).toStdString(), e.dono)
            << e.janela << " Alt+" << e.letra;
    for (const QString &l : LetrasRepetidasProprias)
        EXPECT_TRUE(tabela.contains(l.section(QLatin1Char('.'), 0, 0))) << l.toStdString();
    EXPECT_EQ(fins, 0);
}
