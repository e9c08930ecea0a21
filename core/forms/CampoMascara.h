#pragma once
// Masked field: a line edit with a fixed mask of digit places ("#") and literal characters,
// a blank as prompt. The program reads and writes its value as the digits alone; the mask's
// literals are only shown. The masks in use: "##/##/####" (dates), "##.###.###/####-##"
// (CNPJ), "#########-##" (CPF) and "#####_###" (postal code).

#include <QLineEdit>

namespace zq {

namespace mascara {
inline const QString Data = QStringLiteral("##/##/####");
inline const QString CNPJ = QStringLiteral("##.###.###/####-##");
inline const QString CPF = QStringLiteral("#########-##");
inline const QString CEP = QStringLiteral("#####_###");
}   // namespace mascara

class CampoMascara : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString mascara READ mascara WRITE defineMascara)
    Q_PROPERTY(QString valor READ valor WRITE defineValor USER true)

public:
    explicit CampoMascara(QWidget *parent = nullptr);
    CampoMascara(const QString &mascara, QWidget *parent = nullptr);

    QString mascara() const { return m_mascara; }
    void defineMascara(const QString &mascara);
    // Designer's name for the property setter.
    void setMascara(const QString &m) { defineMascara(m); }

    // The digits typed or written, in order, without the literals and the blanks.
    QString valor() const;
    // Writes the digits of 'texto' (other characters are dropped) into the digit places from the
    // left; "01022024" and "01/02/2024" both show as 01/02/2024. An empty text clears the field.
    void defineValor(const QString &texto);

    // Selects the whole mask, as the focus look does.
    void selecionaMascara();

protected:
    void focusInEvent(QFocusEvent *e) override;

private:
    QString m_mascara;
};

}   // namespace zq
