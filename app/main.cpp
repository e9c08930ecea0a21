#include <QApplication>
#include <QMessageBox>

#include "zq_version.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMessageBox::information(nullptr, QString::fromUtf8(ZQ_PRODUCT_NAME),
                             QString::fromUtf8(ZQ_PRODUCT_NAME) + QStringLiteral(" em construção."));
    return 0;
}
