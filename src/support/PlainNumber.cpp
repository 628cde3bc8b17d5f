#include "support/PlainNumber.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool isSkipped(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

double PlainNumber(QStringView text)
{
    // Gather the characters that form the number, then let strtod do the conversion, so
    // that rounding is the C library's correct rounding.
    std::string number;
    enum class Stage { Sign, Mantissa, ExponentSign, Exponent } stage = Stage::Sign;
    bool seenPoint = false;
    bool seenDigit = false;
    bool seenExponentDigit = false;
    qsizetype exponentMark = -1;

    for (QChar c : text) {
        if (isSkipped(c))
            continue;
        if (stage == Stage::Sign) {
            stage = Stage::Mantissa;
            if (c == u'+' || c == u'-') {
                number += char(c.unicode());
                continue;
            }
        }
        if (stage == Stage::Mantissa) {
            if (isDigit(c)) {
                seenDigit = true;
                number += char(c.unicode());
            } else if (c == u'.' && !seenPoint) {
                seenPoint = true;
                number += '.';
            } else if (seenDigit && (c == u'e' || c == u'E' || c == u'd' || c == u'D')) {
                exponentMark = qsizetype(number.size());
                number += 'e';
                stage = Stage::ExponentSign;
            } else {
                break;
            }
            continue;
        }
        if (stage == Stage::ExponentSign) {
            stage = Stage::Exponent;
            if (c == u'+' || c == u'-') {
                number += char(c.unicode());
                continue;
            }
        }
        if (isDigit(c)) {
            seenExponentDigit = true;
            number += char(c.unicode());
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0.0;
    if (exponentMark >= 0 && !seenExponentDigit)
        number.resize(size_t(exponentMark));
    const double value = std::strtod(number.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

float ValZR(const QString& text)
{
    QString pointed = text;
    pointed.replace(u',', u'.');
    return float(PlainNumber(pointed));
}
