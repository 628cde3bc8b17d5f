/*
 * Turns the lines of a text log into imported sessions. LogSessionReader takes one line at a time:
 * a stamped start line opens a session, and a later end line for the same connection closes it and
 * yields a HistorySession without cost. SessionsFromLog feeds a whole text through one reader.
 * Stamps become times with a fixed offset where that day has one offset throughout. LogLineText
 * decodes a line's bytes as ASCII, UTF-8 or, failing that, through DecodeCp1252.
 */
#include "history/LogBackfill.h"

#include "accounting/Cp1252.h"

#include <QStringDecoder>
#include <QStringView>

#include <algorithm>

namespace {

constexpr qsizetype StampLength = 19; // "dd.MM.yyyy HH:mm:ss"

// A non-digit gives -1, which makes the QDate or QTime built from it invalid; the caller has
// already checked the line's length.
int digits(QStringView text, qsizetype at, qsizetype count)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

// Read by hand: a log of years holds a million of them.
QDateTime LogSessionReader::stampOf(QStringView line)
{
    // The layout is "05.03.2026 14:07:09 ", with separators at 2, 5, 10, 13 and 16 and a space
    // after the stamp.
    if (line.size() < StampLength + 1 || line.at(StampLength) != u' ' || line.at(2) != u'.' ||
        line.at(5) != u'.' || line.at(10) != u' ' || line.at(13) != u':' || line.at(16) != u':')
        return {};
    const QDate date(digits(line, 6, 4), digits(line, 3, 2), digits(line, 0, 2));
    const QTime time(digits(line, 11, 2), digits(line, 14, 2), digits(line, 17, 2));
    if (!date.isValid() || !time.isValid())
        return {};
    return localTime(date, time);
}

QDateTime LogSessionReader::localTime(const QDate& date, const QTime& time)
{
    // The offset is computed once per day: a day counts as even when midnight and 23:59:59 share
    // one offset and lie 86399 seconds apart. A day with a clock change is not even, and its times
    // stay in local time.
    const qint64 key = date.toJulianDay();
    if (key != m_day.key) {
        const QDateTime begin(date, QTime(0, 0));
        const QDateTime last(date, QTime(23, 59, 59));
        m_day = {key, begin.offsetFromUtc(),
                 begin.isValid() && last.isValid() &&
                     begin.offsetFromUtc() == last.offsetFromUtc() && begin.secsTo(last) == 86399};
    }
    if (!m_day.even)
        return QDateTime(date, time);
    return QDateTime(date, time, Qt::OffsetFromUTC, m_day.offset);
}

namespace {

// "H:MM:SS" as the end line writes it; -1 when it is not.
qint64 clockSeconds(QStringView text)
{
    const QList<QStringView> parts = text.split(u':');
    if (parts.size() != 3)
        return -1;
    qint64 total = 0;
    for (const QStringView part : parts) {
        bool ok = false;
        const qint64 value = part.toLongLong(&ok);
        if (!ok || value < 0)
            return -1;
        total = total * 60 + value;
    }
    return total;
}

} // namespace

std::optional<HistorySession> LogSessionReader::line(QStringView line)
{
    static const QString startWord = QStringLiteral("Start '");
    static const QString endWord = QStringLiteral("' Ende - Dauer: ");
    static const QString totalWord = QStringLiteral(" - Gesamt: ");

    // Lines of a file with CRLF endings keep their \r after splitting at \n.
    if (line.endsWith(u'\r'))
        line.chop(1);
    const QDateTime stamp = stampOf(line);
    if (!stamp.isValid())
        return std::nullopt;
    const QStringView rest = line.mid(StampLength + 1);

    if (rest.startsWith(startWord) && rest.endsWith(u'\'')) {
        // One session runs at a time: a start that is still open was never ended.
        m_open =
            Open{rest.mid(startWord.size(), rest.size() - startWord.size() - 1).toString(), stamp};
        return std::nullopt;
    }
    const qsizetype endAt = rest.lastIndexOf(endWord);
    // An end line must open with a quote and name the open connection; otherwise it is ignored and
    // the open start stays.
    if (!rest.startsWith(u'\'') || endAt < 1 || !m_open ||
        rest.mid(1, endAt - 1) != QStringView(m_open->connection))
        return std::nullopt;
    QStringView lengths = rest.mid(endAt + endWord.size());
    const qsizetype totalAt = lengths.lastIndexOf(totalWord);
    // The duration is read before " - Gesamt: " when that is present; "1:02:03" gives 3723. When
    // it cannot be read, the time between the two stamps is used instead, never below 0.
    qint64 seconds = clockSeconds(totalAt >= 0 ? lengths.left(totalAt) : lengths);
    if (seconds < 0)
        seconds = std::max<qint64>(0, m_open->start.secsTo(stamp));

    HistorySession session;
    // The name can be moved because the open start is reset just below.
    session.connection = std::move(m_open->connection);
    session.start = m_open->start;
    session.end = stamp;
    session.seconds = seconds;
    session.imported = true;
    m_open.reset();
    return session;
}

QList<HistorySession> SessionsFromLog(const QString& logText)
{
    QList<HistorySession> sessions;
    LogSessionReader reader;
    for (const QStringView line : QStringView(logText).split(u'\n'))
        if (std::optional<HistorySession> session = reader.line(line))
            sessions.append(std::move(*session));
    return sessions;
}

QString LogLineText(QByteArrayView bytes)
{
    // Pure ASCII reads the same in Latin-1; bytes that are not valid UTF-8 are decoded through
    // DecodeCp1252.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? DecodeCp1252(bytes) : text;
}
