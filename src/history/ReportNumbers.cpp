/*
 * Writes report figures straight into a caller's line buffer, producing the same characters
 * QLocale::toString would but without its cost. The constructor decides once whether the locale
 * writes ASCII digits, a plain '-' and a one-character point. appendFixed then formats with
 * std::to_chars and swaps in the locale's point. It returns false whenever it cannot match
 * QLocale, and appendMoney, appendExact and appendVolume then fall back to the stored locale.
 * appendClock and appendInteger need no locale and extend the line in place.
 */
#include "history/ReportNumbers.h"

#include "history/ReportText.h"

#include <charconv>
#include <cmath>

ReportNumbers::ReportNumbers(const QLocale& locale) : m_locale(locale)
{
    // Grouping is off so the fallback toString calls match to_chars, which never groups: 1234.5
    // money becomes "1234" plus point plus "50", with no separator.
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString point = m_locale.decimalPoint();
    // When this is false, appendFixed always declines, so every figure of the report goes through
    // m_locale.
    m_plain = m_locale.zeroDigit() == QStringLiteral("0") &&
              m_locale.negativeSign() == QStringLiteral("-") && point.size() == 1;
    // The '.' default applies only to an empty point, which m_plain already rejects.
    m_decimalPoint = point.isEmpty() ? QChar(u'.') : point.at(0);
}

void ReportNumbers::appendInteger(QString& line, qint64 value)
{
    // The longest qint64 text is 20 characters, so 24 always suffice and the result's error code
    // needs no check.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    line.append(QLatin1StringView(digits, result.ptr - digits));
}

void ReportNumbers::appendClock(QString& line, qint64 seconds)
{
    if (seconds < 0) {
        line += u'-';
        seconds = -seconds;
    }
    appendInteger(line, seconds / 3600);
    const qsizetype used = line.size();
    // Hours are unpadded, then six fixed characters ":MM:SS" are written through the raw pointer;
    // for example, 3723 s gives "1" then ":02:03".
    line.resize(used + 6);
    QChar* const out = line.data() + used;
    const int minutes = int((seconds / 60) % 60);
    const int rest = int(seconds % 60);
    out[0] = u':';
    out[1] = QChar(u'0' + minutes / 10);
    out[2] = QChar(u'0' + minutes % 10);
    out[3] = u':';
    out[4] = QChar(u'0' + rest / 10);
    out[5] = QChar(u'0' + rest % 10);
}

bool ReportNumbers::appendFixed(QString& line, double value, int decimals) const
{
    // Only finite values in a plain locale take the fast path; NaN and infinity are left to
    // QLocale.
    if (!m_plain || !std::isfinite(value))
        return false;
    // Both write the exact value correctly rounded; only how a tie is rounded may differ, so
    // ties (a fraction of exactly .5 in the last place) stay with QLocale.
    if (decimals >= 0) {
        static constexpr double Scale[] = {1, 10, 100};
        if (decimals > 2)
            return false;
        const double scaled = std::abs(value) * Scale[decimals];
        // Example: 0.125 with 2 decimals scales to 12.5, a tie, so it returns false. Magnitudes
        // from 1e15 are also refused.
        if (scaled >= 1e15 || scaled - std::floor(scaled) == 0.5)
            return false;
    }
    char text[64];
    // A negative `decimals` asks for the shortest fixed text that reads back to the same double.
    const auto result =
        decimals >= 0
            ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals)
            : std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return false;
    const qsizetype used = line.size();
    line.resize(used + (result.ptr - text));
    QChar* out = line.data() + used;
    for (const char* c = text; c != result.ptr; ++c)
        *out++ = *c == '.' ? m_decimalPoint : QChar(QLatin1Char(*c));
    return true;
}

void ReportNumbers::appendMoney(QString& line, double value) const
{
    // The value is rounded to the cent first, so the text agrees with MoneyText for the same
    // amount.
    const double cents = CentRounded(value);
    if (!appendFixed(line, cents, 2))
        line += m_locale.toString(cents, 'f', 2);
}

void ReportNumbers::appendExact(QString& line, double value) const
{
    // Zero has no sign.
    const double v = value == 0 ? 0.0 : value;
    // This bound is needed here because appendFixed checks magnitude only when decimals >= 0.
    if (std::abs(v) >= 1e15 || !appendFixed(line, v, -1))
        line += m_locale.toString(v, 'f', QLocale::FloatingPointShortest);
}

void ReportNumbers::appendVolume(QString& line, std::optional<quint64> bytes) const
{
    if (!bytes) {
        // The dash matches VolumeText's text for an unknown volume.
        line += u'–';
        return;
    }
    double value = 0;
    const char* const unit = ScaleVolume(*bytes, &value);
    // Example: 1234567 bytes scale to about 1.23 in "MB" with 1 decimal, giving "1,2 MB" in a
    // comma locale.
    const int decimals = VolumeDecimals(unit);
    if (!appendFixed(line, value, decimals))
        line += m_locale.toString(value, 'f', decimals);
    line += u' ';
    line += QLatin1StringView(unit);
}
