/*
 * Reads the leading number of a text without using the C library's locale. ReadPlainNumber scans
 * the text once through sign, mantissa, exponent sign and exponent, skipping blanks, tabs and line
 * feeds as it goes. It builds an ASCII string from what it keeps and hands that string to
 * std::from_chars. PlainNumber and the comma-tolerant ValZR turn its nullopt for out-of-range
 * values into 0, while ValZROutOfRange reports that nullopt.
 */
#include "support/PlainNumber.h"

#include <cfloat>
#include <charconv>
#include <cmath>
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

bool FitsSinglePrecision(double value)
{
    return std::isfinite(value) && std::fabs(value) <= double(FLT_MAX);
}

std::optional<double> ReadPlainNumber(QStringView text)
{
    // Gather the characters that form the number, then let from_chars convert them: correctly
    // rounded, and blind to the decimal comma that a German LC_NUMERIC would expect.
    std::string number;
    // The stages only move forward; a character that fits none of the forms allowed at the current
    // stage ends the scan.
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
    // With no mantissa digit, as in "", "-" or ".", the text reads as 0.
    if (!seenDigit)
        return 0.0;
    // A mark with no exponent digits is cut off together with any sign after it, so "12e" reads 12
    // and "3.5e+" reads 3.5.
    if (exponentMark >= 0 && !seenExponentDigit)
        number.resize(size_t(exponentMark));

    // from_chars takes no plus sign.
    const char* first = number.data();
    const char* last = first + number.size();
    if (*first == '+')
        ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // A negative exponent makes it too small to tell from 0; otherwise it is too large.
        const bool tiny = exponentMark >= 0 && number.compare(size_t(exponentMark), 2, "e-") == 0;
        return tiny ? std::optional<double>(0.0) : std::nullopt;
    }
    // Any other failure, or any character left unconsumed, reads as 0, like a text without a
    // number.
    if (error != std::errc() || end != last)
        return 0.0;
    // A value that is finite but beyond FLT_MAX, such as "1e39", also counts as out of range.
    if (!FitsSinglePrecision(value))
        return std::nullopt;
    return value;
}

double PlainNumber(QStringView text)
{
    return ReadPlainNumber(text).value_or(0.0);
}

namespace {

QString pointed(const QString& text)
{
    QString result = text;
    // Every comma becomes a point, so "1,5" reads 1.5. In "1,234.5" the second point ends the
    // number, which gives 1.234.
    result.replace(u',', u'.');
    return result;
}

} // namespace

double ValZR(const QString& text)
{
    return PlainNumber(pointed(text));
}

bool ValZROutOfRange(const QString& text)
{
    return !ReadPlainNumber(pointed(text)).has_value();
}
