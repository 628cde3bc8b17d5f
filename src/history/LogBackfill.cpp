#include "history/LogBackfill.h"

#include <QHash>
#include <QStringView>

namespace {

constexpr qsizetype StampLength = 19; // "dd.MM.yyyy HH:mm:ss"

QDateTime stampOf(QStringView line)
{
    if (line.size() < StampLength + 1 || line.at(StampLength) != u' ')
        return {};
    const QDateTime time = QDateTime::fromString(line.left(StampLength).toString(),
                                                 QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    return time.isValid() ? time : QDateTime();
}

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

QList<HistorySession> SessionsFromLog(const QString& logText)
{
    static const QString startWord = QStringLiteral("Start '");
    static const QString endWord = QStringLiteral("' Ende - Dauer: ");
    static const QString totalWord = QStringLiteral(" - Gesamt: ");

    QList<HistorySession> sessions;
    QHash<QString, QDateTime> open; // started and not yet ended, by connection
    for (QStringView line : QStringView(logText).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QDateTime stamp = stampOf(line);
        if (!stamp.isValid())
            continue;
        const QStringView rest = line.mid(StampLength + 1);

        if (rest.startsWith(startWord) && rest.endsWith(u'\'')) {
            // One session runs at a time: a start that is still open was never ended.
            open.clear();
            open.insert(rest.mid(startWord.size(), rest.size() - startWord.size() - 1).toString(),
                        stamp);
            continue;
        }
        const qsizetype endAt = rest.lastIndexOf(endWord);
        if (!rest.startsWith(u'\'') || endAt < 1)
            continue;
        const QString connection = rest.mid(1, endAt - 1).toString();
        const auto started = open.constFind(connection);
        if (started == open.constEnd())
            continue;
        QStringView lengths = rest.mid(endAt + endWord.size());
        const qsizetype totalAt = lengths.lastIndexOf(totalWord);
        qint64 seconds = clockSeconds(totalAt >= 0 ? lengths.left(totalAt) : lengths);
        if (seconds < 0)
            seconds = std::max<qint64>(0, started->secsTo(stamp));

        HistorySession session;
        session.connection = connection;
        session.start = *started;
        session.end = stamp;
        session.seconds = seconds;
        session.imported = true;
        sessions.append(session);
        open.erase(started);
    }
    return sessions;
}
