#pragma once
// A stand-in for the result grid in the kit's tests: a table that counts its copies.

#include <QTableWidget>

namespace zq::test {

class GradeTeste : public QTableWidget
{
    Q_OBJECT

public:
    using QTableWidget::QTableWidget;

    Q_INVOKABLE void CopiaGrade() { ++copias; }

    int copias = 0;
};

}   // namespace zq::test
