#pragma once
// The least main window of the run: an MDI frame titled with the product name. Closing it
// ends the program. The full main window with its menu takes its place.

#include <QMainWindow>

class QMdiArea;

namespace zq {

class JanelaPrincipalMinima : public QMainWindow
{
    Q_OBJECT
public:
    explicit JanelaPrincipalMinima(QWidget *parent = nullptr);
    QMdiArea *area() const { return m_area; }

private:
    QMdiArea *m_area;
};

}   // namespace zq
