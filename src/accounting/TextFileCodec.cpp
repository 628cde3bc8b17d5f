/*
 * Decodes a file's bytes as UTF-8, and decodes them again as Windows-1252 when the UTF-8 decoding
 * reports an error.
 */
#include "accounting/TextFileCodec.h"

#include "accounting/Cp1252.h"

#include <QStringDecoder>

QString DecodeTextFile(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? DecodeCp1252(bytes) : text;
}
