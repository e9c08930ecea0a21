#pragma once
// Driving a window's fields as a user does: the focus as a click or a Tab gives it, and typing
// over what a field holds.

#include <QApplication>
#include <QKeyEvent>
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

// Types a text as one key press carries it: a character beyond U+FFFF typed by its key (an emoji)
// or an input method's text arrive whole, not a UTF-16 unit at a time as QTest::keyClicks sends.
inline void teclaTexto(QWidget *w, const QString &texto)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &release);
}

}   // namespace zq::test
