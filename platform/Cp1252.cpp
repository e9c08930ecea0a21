#include "platform/Cp1252.h"

#include "platform/DaoSuplementares.h"

namespace zq {

namespace {

// Characters of the bytes 0x80 to 0x9F; the undefined bytes keep their own number.
constexpr char16_t kFaixa80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,   // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,   // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,   // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,   // 98-9F
};

// The byte of one character, or -1 when the code page has none.
int byteDe(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (kFaixa80[i] == c)
            return 0x80 + i;
    return -1;
}

}   // namespace

QString deCp1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *para = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        para[i] = QChar(b >= 0x80 && b <= 0x9F ? kFaixa80[b - 0x80] : char16_t(b));
    }
    return out;
}

QByteArray paraCp1252(const QString &texto, bool *ok)
{
    QByteArray out;
    out.reserve(texto.size());
    for (const QChar c : texto) {
        const int b = byteDe(c.unicode());
        if (b < 0) {
            if (ok)
                *ok = false;
            return {};
        }
        out.append(char(b));
    }
    if (ok)
        *ok = true;
    return out;
}

QByteArray paraCp1252Substituindo(const QString &texto)
{
    QByteArray out;
    out.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const int b = byteDe(texto.at(i).unicode());
        if (b >= 0) {
            out.append(char(b));
            continue;
        }
        out.append('?');
        i += dao::unitsOfCharacterAt(texto, i) - 1;   // a pair is one character: its low half no second "?"
    }
    return out;
}

bool cabeEmCp1252(const QString &texto)
{
    bool ok = false;
    paraCp1252(texto, &ok);
    return ok;
}

}   // namespace zq
