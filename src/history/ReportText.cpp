/*
 * Formats the small pieces of text that the reports share: clock durations, cent-rounded money,
 * unrounded numbers, byte volumes, bucket labels and stored times. Money, exact numbers and
 * volumes are formatted through a copy of the caller's locale with grouping switched off, which
 * matches ReportNumbers' fast path. CentsAddingUp rounds a list of parts so that the parts shown
 * add up to the rounded total.
 */
#include "history/ReportText.h"

#include <QDate>

#include <algorithm>
#include <cmath>

QString ClockText(qint64 seconds)
{
    // The sign goes in front of unpadded hours; minutes and seconds are always two digits.
    const bool negative = seconds < 0;
    const qint64 s = negative ? -seconds : seconds;
    return QStringLiteral("%1%2:%3:%4")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(s / 3600)
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

double CentRounded(double value)
{
    const double cents = std::round(value * 100.0);
    // Returning +0.0 avoids "-0,00"; for example, -0.004 rounds to a negative zero here.
    return cents == 0 ? 0.0 : cents / 100.0;
}

QList<double> CentsAddingUp(const QList<double>& amounts, double total)
{
    // Whole cents and their remainders; the noise of a sum of doubles is no remainder.
    const auto cents = [](double amount) { return std::round(amount * 100.0 * 1e6) / 1e6; };
    QList<qint64> whole;
    QList<double> rest;
    qint64 sum = 0;
    for (const double amount : amounts) {
        const double exact = cents(amount);
        const double down = std::floor(exact);
        whole << qint64(down);
        rest << exact - down;
        sum += qint64(down);
    }
    // Example: three parts of 0.333 with a total of 0.999 floor to 33 cents each, so 99 in all.
    // The total rounds to 100 cents, so 1 cent is missing and goes to the first part: 0.34, 0.33,
    // 0.33.
    qint64 missing = std::llround(CentRounded(total) * 100.0) - sum;
    QList<double> result;
    // Distribution can add at most one cent per part. A negative or larger gap falls back to plain
    // rounding, which may not add up.
    if (missing < 0 || missing > amounts.size()) {
        for (const double amount : amounts)
            result << CentRounded(amount);
        return result;
    }
    QList<qsizetype> order;
    for (qsizetype i = 0; i < amounts.size(); ++i)
        order << i;
    // The stable sort gives ties to the earlier part, as in the example above.
    std::stable_sort(order.begin(), order.end(),
                     [&rest](qsizetype a, qsizetype b) { return rest.at(a) > rest.at(b); });
    for (qsizetype i = 0; i < missing; ++i)
        ++whole[order.at(i)];
    for (const qint64 value : whole)
        result << (value == 0 ? 0.0 : double(value) / 100.0);
    return result;
}

QString ExactNumberText(double value, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // Zero has no sign.
    return plain.toString(value == 0 ? 0.0 : value, 'f', QLocale::FloatingPointShortest);
}

QString StoredTimeText(const QString& stored)
{
    QString text;
    text.reserve(19);
    AppendStoredTimeText(text, stored);
    return text;
}

void AppendStoredTimeText(QString& line, const QString& stored)
{
    // The local time as it was written, whatever zone the machine is in now.
    if (stored.size() < 19 || stored.at(4) != u'-' || stored.at(10) != u'T') {
        line += stored;
        return;
    }
    const qsizetype used = line.size();
    line.resize(used + 19);
    const QChar* const in = stored.constData();
    QChar* out = line.data() + used;
    const auto copy = [&out, in](qsizetype from, qsizetype count) {
        out = std::copy(in + from, in + from + count, out);
    };
    // Rearranges "yyyy-MM-ddTHH:mm:ss" into "dd.MM.yyyy HH:mm:ss" and drops any offset after the
    // seconds.
    copy(8, 2);
    *out++ = u'.';
    copy(5, 2);
    *out++ = u'.';
    copy(0, 4);
    *out++ = u' ';
    copy(11, 8);
}

QString MoneyText(double value, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(CentRounded(value), 'f', 2);
}

const char* ScaleVolume(quint64 bytes, double* value)
{
    // Decimal units, as line tariffs count them.
    static const char* const units[] = {"B", "kB", "MB", "GB", "TB", "PB"};
    *value = double(bytes);
    int unit = 0;
    // The threshold moves values that would round to "1000,0" up a unit; for example, 999960 bytes
    // become 1.0 MB, not 1000,0 kB. Values never go past PB.
    while (*value >= 999.95 && unit < 5) {
        *value /= 1000.0;
        ++unit;
    }
    return units[unit];
}

int VolumeDecimals(const char* unit)
{
    // Plain bytes are whole numbers; every larger unit gets one decimal.
    return unit[0] == 'B' ? 0 : 1;
}

QString VolumeText(std::optional<quint64> bytes, const QLocale& locale)
{
    if (!bytes)
        return QStringLiteral("–");
    double value = 0;
    const char* const unit = ScaleVolume(*bytes, &value);
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', VolumeDecimals(unit)) + u' ' + QLatin1String(unit);
}

QString BucketLabel(const QString& bucket)
{
    // A seven-character bucket is tried as a month. Its name is always German, whatever locale the
    // caller passed.
    if (bucket.size() == 7) {
        const QDate month = QDate::fromString(bucket + QStringLiteral("-01"), Qt::ISODate);
        if (month.isValid())
            return QLocale(QLocale::German, QLocale::Germany).standaloneMonthName(month.month()) +
                   u' ' + QString::number(month.year());
    }
    const QDate day = QDate::fromString(bucket, Qt::ISODate);
    // A day bucket is reformatted; anything unparseable is shown as it is.
    return day.isValid() ? day.toString(QStringLiteral("dd.MM.yyyy")) : bucket;
}

QString IsoFromStoredTime(const QString& stored)
{
    // Surrounding spaces are trimmed before parsing. An unparseable time gives an empty string,
    // not the input.
    const QDateTime time =
        QDateTime::fromString(stored.trimmed(), QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
}
