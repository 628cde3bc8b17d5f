#include "accounting/Durations.h"

#include "accounting/NumberText.h"

#include <cmath>

QString NowText(const QDateTime& now)
{
    return now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString FormatDuration(float seconds, DurationForm form)
{
    const bool clock = form == DurationForm::Clock;
    const auto twoDigits = [](float v) {
        return QStringLiteral("%1").arg(double(v), 2, 'f', 0, u'0');
    };
    QString text;

    const float h = std::floor(seconds / 3600.0f);
    if (h != 0 || clock) {
        text = NumberText(h);
        if (!clock)
            text += u'h';
        seconds -= h * 3600.0f;
    }
    const float m = std::floor(seconds / 60.0f);
    if (m != 0 || clock) {
        if (clock) {
            text += u':' + twoDigits(m);
        } else {
            if (!text.isEmpty())
                text += QStringLiteral(", ");
            text += NumberText(m) + QStringLiteral("min");
        }
        seconds -= m * 60.0f;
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

double WholeMinutes(float seconds)
{
    // + 0.0 turns the -0 of a small negative threshold into 0.
    return std::trunc(std::nearbyint(double(seconds)) / 60.0) + 0.0;
}

QString WholeMinutesText(float seconds)
{
    return QString::number(WholeMinutes(seconds), 'f', 0);
}
