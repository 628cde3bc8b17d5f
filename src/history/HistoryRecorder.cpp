#include "history/HistoryRecorder.h"

#include "accounting/TextFileCodec.h"
#include "history/LogBackfill.h"
#include "platform/ConnectionState.h"
#include "platform/DiskSpace.h"
#include "support/FileRead.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

HistoryRecorder::HistoryRecorder(QString databasePath, ConnectionState& connection,
                                 InterfaceCounters& counters, DiskSpace& space,
                                 std::function<void(const QString&)> report)
    : m_path(std::move(databasePath)), m_connection(connection), m_space(space), m_volume(counters),
      m_report(std::move(report))
{
}

void HistoryRecorder::problem(const QString& error)
{
    if (m_reported || !m_report)
        return;
    m_reported = true;
    m_report(QStringLiteral("Tarifwacht: Der Verlauf %1 kann nicht geschrieben werden: %2. "
                            "Die Sitzungen werden weiter in Tarifwacht.dll und Application.log "
                            "gebucht.")
                 .arg(m_path, error));
}

bool HistoryRecorder::roomFor(qint64 bytes)
{
    const QFileInfo database(m_path);
    const std::optional<qint64> free = m_space.available(database.absolutePath());
    if (!free)
        return true; // the system cannot say: the write itself will tell
    const qint64 dataFile =
        QFileInfo(database.absolutePath() + QStringLiteral("/Tarifwacht.dll")).size();
    const qint64 reserve = ReservedBytes + 2 * dataFile;
    if (*free - bytes >= reserve)
        return true;
    problem(QStringLiteral("auf dem Datenträger blieben weniger als %1 MB frei, die der "
                           "Datendatei vorbehalten sind")
                .arg((reserve + 1024 * 1024 - 1) / (1024 * 1024)));
    return false;
}

bool HistoryRecorder::ensureOpen()
{
    if (m_store.isOpen())
        return true;
    // A new history takes a few pages at once.
    if (!QFileInfo::exists(m_path) && !roomFor(64 * 1024))
        return false;
    if (!m_store.open(m_path, HistoryStore::Mode::ReadWrite)) {
        problem(m_store.errorText());
        return false;
    }
    if (m_importPending) {
        m_importPending = false;
        if (m_store.isEmpty().value_or(false))
            importLog();
    }
    return true;
}

void HistoryRecorder::open(const QString& logPath)
{
    m_logPath = logPath;
    const QFileInfo log(logPath);
    m_logSize = log.isFile() ? log.size() : 0;
    m_importPending = true;
    if (m_logSize > 0 && !QFileInfo::exists(m_path))
        ensureOpen();
}

void HistoryRecorder::importLog()
{
    // The log as it was at start-up; a FIFO or a device in its place is no log to import.
    constexpr qint64 MaxLogSize = 256 * 1024 * 1024;
    QByteArray bytes;
    int error = 0;
    if (!ReadRegularFile(m_logPath, std::max(m_logSize, MaxLogSize), &bytes, &error))
        return;
    bytes.truncate(m_logSize);
    const QList<HistorySession> sessions = SessionsFromLog(DecodeTextFile(bytes));
    // A row of the history takes some 200 bytes, in the journal and then in the file.
    if (!sessions.isEmpty() && roomFor(sessions.size() * 400) && !m_store.addAll(sessions))
        problem(m_store.errorText());
}

void HistoryRecorder::sessionStarted(const QString&, const QDateTime& start)
{
    m_ending = SessionEnd::Offline;
    m_volume.start(m_connection.interfaceName(), start.toSecsSinceEpoch());
}

void HistoryRecorder::sessionRunning(const QDateTime& now)
{
    m_volume.sample(now.toSecsSinceEpoch());
}

void HistoryRecorder::sessionEnding(SessionEnd reason)
{
    m_ending = reason;
}

void HistoryRecorder::sessionBooked(HistorySession session)
{
    m_volume.sample(session.end.toSecsSinceEpoch());
    if (m_volume.known()) {
        session.received = m_volume.received();
        session.sent = m_volume.sent();
    }
    m_volume.stop();
    session.ended = m_ending;
    m_ending = SessionEnd::Offline;
    if (ensureOpen() && roomFor(8 * 1024) && !m_store.add(session))
        problem(m_store.errorText());
}

std::optional<SessionHistory::Volume> HistoryRecorder::runningVolume() const
{
    if (!m_volume.known())
        return std::nullopt;
    return Volume{m_volume.received(), m_volume.sent()};
}
