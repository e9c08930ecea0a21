#pragma once
// A calling window of any name with fields of any names, each field opening a picker by F2 and
// recording what its check saw, so that a test can tell what a pick wrote and how often, and when,
// the Enter after it arrived.

#include "ChamadorTeste.h"

#include <QLineEdit>
#include <QMap>

namespace zq::test {

class JanelaChamadora : public JanelaFilha
{
public:
    struct Visto {
        QString campo;
        QString texto;
        bool comDialogoAberto;
    };

    // 'abre' runs on F2 in any of the fields.
    JanelaChamadora(const QString &nome, const QStringList &campos, std::function<void()> abre)
    {
        setObjectName(nome);
        setWindowTitle(nome);
        resize(420, 40 + 26 * int(campos.size()));
        int y = 8;
        for (const QString &n : campos) {
            auto *e = new QLineEdit(this);
            e->setObjectName(n);
            e->setGeometry(10, y, 300, 22);
            y += 26;
            m_campos.insert(n, e);
            campo(e)
                .checa([this, e](ModoValidacao) {
                    vistos.append({e->objectName(), e->text(), QApplication::activeModalWidget() != nullptr});
                    return true;
                })
                .proximo({e})
                .seletor(abre);
        }
        auto *fim = new QPushButton(QStringLiteral("&Fim"), this);
        fim->setObjectName(QStringLiteral("cmdFim"));
        fim->setGeometry(320, 8, 80, 28);
    }

    QLineEdit *operator[](const QString &nome) const { return m_campos.value(nome); }
    QList<Visto> vistos;

private:
    QMap<QString, QLineEdit *> m_campos;
};

inline std::unique_ptr<QMdiArea> MostraJanela(JanelaChamadora *janela, QWidget *campo)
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

}   // namespace zq::test
