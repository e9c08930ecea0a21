#pragma once
// Driving a window's fields as a user does: the focus as a click or a Tab gives it, and typing
// over what a field holds.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace zq::test {

// Gives a control the focus as a click or a Tab would, and waits until it has it.
inline void foca(QWidget *w)
{
    w->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::focusWidget() == w; }));
}

// Focuses the field, deletes its text and types the new one.
inline void digita(QLineEdit *campo, const QString &texto)
{
    foca(campo);
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Delete);
    QTest::keyClicks(campo, texto);
}

}   // namespace zq::test
