#pragma once
// The splash window of a start alone: white, without title bar or task-bar entry, half the
// screen wide and a third high, centred, with the product name and version in its top right.

#include <QWidget>
#include <memory>

namespace Ui {
class frmSplash;
}

namespace zq {

// The product name, a blank, the major version, "." and the minor version followed directly
// by the revision (1.6 with revision 4 gives "1.64").
QString TextoSplash(const QString &produto, int maior, int menor, int revisao);
QString TextoSplash();

class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);
    ~frmSplash() override;

    // Sizes and centres itself on the screen and becomes visible.
    void mostra();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<Ui::frmSplash> ui;
};

}   // namespace zq
