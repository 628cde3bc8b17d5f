/*
 * Converts between Windows-1252 bytes and Qt text through one 32-entry table for bytes 0x80 to
 * 0x9F; every other byte is the code point of the same value. Decoding turns each byte into
 * exactly one character. Checking and encoding pass the two direct ranges straight through, and
 * search the table for any other character.
 */
#include "accounting/Cp1252.h"

#include <algorithm>
#include <array>

namespace {

// 0x80 to 0x9F; everything else is the Latin-1 character of the same value.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString DecodeCp1252(QByteArrayView bytes)
{
    // Exactly one character per byte, so the text is sized once and filled in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(HighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

bool FitsCp1252(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            continue;
        // A character in neither direct range must appear in the table, or the text does not fit.
        if (std::find(HighControls.begin(), HighControls.end(), u) == HighControls.end())
            return false;
    }
    return true;
}

QByteArray EncodeCp1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes.append(static_cast<char>(c));
            continue;
        }
        // A character found neither in the direct ranges nor in the table stays '?'. A table hit
        // becomes the byte 0x80 plus its index.
        char encoded = '?';
        for (std::size_t j = 0; j < HighControls.size(); ++j) {
            if (HighControls[j] == c) {
                encoded = static_cast<char>(0x80 + j);
                break;
            }
        }
        // A surrogate pair is one character and gets one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        bytes.append(encoded);
    }
    return bytes;
}
