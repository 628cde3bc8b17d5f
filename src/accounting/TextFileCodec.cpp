#include "accounting/TextFileCodec.h"

#include <QStringDecoder>

namespace {

// Code points of 0x80..0x9f in Windows-1252; 0 marks the five unassigned bytes, which map
// to the C1 control of the same number.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t fromCp1252(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xa0 && Cp1252High[byte - 0x80] != 0)
        return Cp1252High[byte - 0x80];
    return byte;
}

char toCp1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xa0 && c <= 0xff))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] == c)
            return char(0x80 + i);
    if (c >= 0x80 && c < 0xa0)
        return char(c);
    return '?';
}

} // namespace

QString DecodeTextFile(const QByteArray& bytes, bool* isUtf8)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    const bool valid = !utf8.hasError();
    if (isUtf8)
        *isUtf8 = valid;
    if (valid)
        return text;
    text.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = QChar(fromCp1252(static_cast<unsigned char>(bytes.at(i))));
    return text;
}

QByteArray EncodeTextFile(const QString& text, bool utf8)
{
    if (utf8)
        return text.toUtf8();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = toCp1252(text.at(i).unicode());
    return bytes;
}
