#pragma once
// A query window that calls the shared pickers as the function windows do: F2 on its code field
// opens the pick list, F2 on its masked date field the date picker. Each field's check records
// what it saw and whether a dialog was still open, so that a test can tell when and how often
// the Enter after a pick arrived. Also a small driver for the modal dialogs that F2 opens.

#include "core/forms/CampoMascara.h"
#include "core/forms/Janela.h"
#include "core/dialogs/frmCalendar.h"
#include "core/dialogs/frmGridAll.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace zq::test {

class frmConZQChamador : public JanelaFilha
{
public:
    // What a field's check saw.
    struct Visto {
        QString texto;
        bool comDialogoAberto;
    };

    frmConZQChamador()
    {
        setObjectName(QStringLiteral("frmConZQChamador"));
        setWindowTitle(QStringLiteral("Consulta de Teste"));
        resize(420, 180);
        txtUnidade = novo<QLineEdit>(QStringLiteral("txtUnidade"), 10);
        txtNome = novo<QLineEdit>(QStringLiteral("txtNome"), 40);
        txtData = new CampoMascara(mascara::Data, this);
        txtData->setObjectName(QStringLiteral("txtDataInicial"));
        txtData->setGeometry(120, 70, 100, 22);
        cmdFim = new QPushButton(QStringLiteral("&Fim"), this);
        cmdFim->setObjectName(QStringLiteral("cmdFim"));
        cmdFim->setGeometry(320, 140, 80, 28);
        auto *dica = new QLabel(this);
        dica->setObjectName(QStringLiteral("lblComentário"));
        dica->setGeometry(10, 110, 400, 20);

        campo(txtUnidade)
            .checa([this](ModoValidacao) {
                vistosUnidade.append({txtUnidade->text(), QApplication::activeModalWidget() != nullptr});
                if (recusadas.contains(txtUnidade->text().trimmed()))
                    return falha(QStringLiteral("Unidade não cadastrada"));
                return true;
            })
            .seletor([this] { escolheu = AbreListaEscolha(titulo, sql); });
        campo(txtNome).proximo();
        campo(txtData)
            .checa([this](ModoValidacao) {
                vistosData.append({txtData->valor(), QApplication::activeModalWidget() != nullptr});
                if (!QDate::fromString(txtData->valor(), QStringLiteral("ddMMyyyy")).isValid())
                    return falha(QStringLiteral("Data inválida"));
                return true;
            })
            .proximo({cmdFim})
            .seletor([this] { escolheu = AbreCalendario(txtData); });
        connect(cmdFim, &QPushButton::clicked, this, [this] { fecha(); });
    }

    QLineEdit *txtUnidade;
    QLineEdit *txtNome;
    CampoMascara *txtData;
    QPushButton *cmdFim;

    QString titulo = QStringLiteral("Unidades de Medida");
    QString sql;
    QStringList recusadas;
    QList<Visto> vistosUnidade;
    QList<Visto> vistosData;
    bool escolheu = false;

private:
    template <class T>
    T *novo(const QString &nome, int y)
    {
        auto *w = new T(this);
        w->setObjectName(nome);
        w->setGeometry(120, y, 200, 22);
        return w;
    }
};

// Runs 'passo' inside the modal loop of the next dialog of type T that opens, once it is shown.
// A dialog that 'passo' leaves open is closed (and the test fails), so that no test hangs.
template <class T>
void NoProximoDialogo(std::function<void(T &)> passo)
{
    QTimer::singleShot(0, qApp, [passo] {
        QPointer<T> d;
        const bool aberto = QTest::qWaitFor([&] {
            d = qobject_cast<T *>(QApplication::activeModalWidget());
            return d && d->isVisible() && QApplication::activeWindow() == d;
        });
        if (!aberto) {
            ADD_FAILURE() << "the dialog did not open";
            return;
        }
        passo(*d);
        if (d && d->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            d->reject();
        }
    });
}

// Shows the calling window in an MDI area of its own and gives the focus to 'campo'. The area owns
// the window.
inline std::unique_ptr<QMdiArea> MostraChamador(frmConZQChamador *janela, QWidget *campo)
{
    auto area = std::make_unique<QMdiArea>();
    area->resize(900, 600);
    janela->mostraEm(area.get());
    area->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(area.get()));
    campo->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([campo] { return QApplication::focusWidget() == campo; }));
    return area;
}

// F2 on 'campo' as the user presses it; 'passo' runs in the dialog of type T that opens. Then
// the calling window is active again, as the window system makes it, and what was queued after
// the dialog closed has been delivered.
template <class T>
void PressionaF2(QMdiArea &area, QWidget *campo, std::function<void(T &)> passo)
{
    NoProximoDialogo<T>(std::move(passo));
    QTest::keyClick(campo, Qt::Key_F2);
    area.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&area] { return QApplication::activeWindow() == &area; }));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

}   // namespace zq::test
