#include "core/forms/CampoMascara.h"

#include <QFocusEvent>

namespace zq {

namespace {

const QChar Digito = QLatin1Char('#');

// The mask in Qt's notation: "#" becomes an optional digit, every other character a literal,
// and the blank is the prompt.
QString mascaraQt(const QString &m)
{
    static const QString especiais = QStringLiteral("AaNnXx90DdHhBb#><!{}[]\\;");
    QString out;
    for (const QChar c : m) {
        if (c == Digito)
            out += QLatin1Char('0');
        else if (especiais.contains(c))
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return out + QStringLiteral("; ");
}

}   // namespace

CampoMascara::CampoMascara(QWidget *parent) : QLineEdit(parent) {}

CampoMascara::CampoMascara(const QString &mascara, QWidget *parent) : QLineEdit(parent)
{
    defineMascara(mascara);
}

void CampoMascara::defineMascara(const QString &mascara)
{
    const QString antes = valor();
    m_mascara = mascara;
    setInputMask(mascara.isEmpty() ? QString() : mascaraQt(mascara));
    defineValor(antes);
}

QString CampoMascara::valor() const
{
    if (m_mascara.isEmpty())
        return text();
    const QString mostrado = displayText();
    QString out;
    for (int i = 0; i < m_mascara.size() && i < mostrado.size(); ++i)
        if (m_mascara.at(i) == Digito && mostrado.at(i).isDigit())
            out += mostrado.at(i);
    return out;
}

void CampoMascara::defineValor(const QString &texto)
{
    if (m_mascara.isEmpty()) {
        setText(texto);
        return;
    }
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit())
            digitos += c;
    QString mostrado;
    int k = 0;
    for (const QChar c : m_mascara) {
        if (c == Digito)
            mostrado += k < digitos.size() ? digitos.at(k++) : QLatin1Char(' ');
        else
            mostrado += c;
    }
    setText(mostrado);
}

void CampoMascara::selecionaMascara() { setSelection(0, m_mascara.isEmpty() ? text().size() : m_mascara.size()); }

void CampoMascara::focusInEvent(QFocusEvent *e)
{
    // The line edit moves the cursor to the first blank when tabbed into; keep the selection
    // the focus look made just before.
    const int inicio = selectionStart();
    const int tamanho = selectedText().size();
    QLineEdit::focusInEvent(e);
    if (tamanho > 0)
        setSelection(inicio, tamanho);
}

}   // namespace zq
