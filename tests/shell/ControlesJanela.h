#pragma once
// A window's control found by its name, for the shell's window tests; a failure when it is not
// there.

#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace zq::test {

template <class T>
T *de(QWidget *j, const char *nome)
{
    T *w = j->findChild<T *>(QString::fromUtf8(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

}   // namespace zq::test
