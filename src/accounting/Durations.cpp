#include "accounting/Durations.h"

#include "accounting/NumberText.h"

#include <QLocale>

#include <cmath>
#include <string_view>

QString NowText(const QDateTime& now)
{
    return now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

namespace {

// Appends the digits of a whole number, Western style.
void appendDigits(char16_t*& out, qint64 value, int minimumWidth = 1)
{
    char16_t digits[20];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count < minimumWidth)
        digits[count++] = u'0';
    while (count > 0)
        *out++ = digits[--count];
}

void appendText(char16_t*& out, std::u16string_view text)
{
    for (const char16_t c : text)
        *out++ = c;
}

// The running figures: whole seconds in a locale with Western digits, as the tick shows
// them every second, built in one buffer. The same text as the general form below.
QString wholeDuration(qint64 total, DurationForm form)
{
    const qint64 h = total / 3600;
    const qint64 m = total % 3600 / 60;
    const qint64 s = total % 60;
    char16_t buffer[64];
    char16_t* out = buffer;
    if (form == DurationForm::Clock) {
        appendDigits(out, h);
        *out++ = u':';
        appendDigits(out, m, 2);
        *out++ = u':';
        appendDigits(out, s, 2);
    } else {
        const auto part = [&](qint64 value, std::u16string_view unit) {
            if (out != buffer)
                appendText(out, u", ");
            appendDigits(out, value);
            appendText(out, unit);
        };
        if (h != 0)
            part(h, u"h");
        if (m != 0)
            part(m, u"min");
        if (s != 0 || out == buffer)
            part(s, u"sec");
    }
    return QString(reinterpret_cast<const QChar*>(buffer), out - buffer);
}

} // namespace

QString FormatDuration(double seconds, DurationForm form)
{
    // Up to 2^53 seconds a double holds every whole second, and the general form's
    // arithmetic splits them exactly as whole numbers do.
    if (seconds >= 0 && seconds <= 9007199254740992.0 && seconds == std::trunc(seconds) &&
        QLocale().zeroDigit() == u'0')
        return wholeDuration(qint64(seconds), form);

    const bool clock = form == DurationForm::Clock;
    const auto twoDigits = [](double v) { return QStringLiteral("%1").arg(v, 2, 'f', 0, u'0'); };
    QString text;

    const double h = std::floor(seconds / 3600.0);
    if (h != 0 || clock) {
        text = NumberText(h);
        if (!clock)
            text += u'h';
        seconds -= h * 3600.0;
    }
    const double m = std::floor(seconds / 60.0);
    if (m != 0 || clock) {
        if (clock) {
            text += u':' + twoDigits(m);
        } else {
            if (!text.isEmpty())
                text += QStringLiteral(", ");
            text += NumberText(m) + QStringLiteral("min");
        }
        seconds -= m * 60.0;
    }
    if (seconds != 0 || clock || text.isEmpty()) {
        if (clock) {
            text += u':' + twoDigits(seconds);
        } else {
            if (!text.isEmpty())
                text += QStringLiteral(", ");
            text += NumberText(seconds) + QStringLiteral("sec");
        }
    }
    return text;
}

qint64 WholeSecondsBetween(const QDateTime& from, const QDateTime& to)
{
    const auto wholeSeconds = [](const QDateTime& t) {
        const qint64 ms = t.toMSecsSinceEpoch();
        return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    };
    return wholeSeconds(to) - wholeSeconds(from);
}

double WholeMinutes(double seconds)
{
    // + 0.0 turns the -0 of a small negative threshold into 0.
    return std::trunc(std::nearbyint(seconds) / 60.0) + 0.0;
}

QString WholeMinutesText(double seconds)
{
    return QString::number(WholeMinutes(seconds), 'f', 0);
}
