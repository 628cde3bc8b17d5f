/*
 * Writes each booked session to the history store, or hands it to a LogBackfillWorker while the
 * history is being filled from the log. open notes the log's size and whether a filling is due.
 * startBackfill or the first booking starts the worker, and its end comes back through a queued
 * call. The end reason set by sessionStarted and sessionEnding is stamped on each booked session,
 * and a failure reaches `report` at most once.
 */
#include "history/HistoryRecorder.h"

#include "history/HistoryRoom.h"
#include "history/LogBackfillWorker.h"
#include "platform/DiskSpace.h"

#include <QFile>
#include <QFileInfo>

HistoryRecorder::HistoryRecorder(QString databasePath, DiskSpace& space,
                                 std::function<void(const QString&)> report,
                                 std::function<void(bool)> filling)
    : m_path(std::move(databasePath)), m_space(space), m_report(std::move(report)),
      m_filling(std::move(filling))
{
}

// The worker stops after its transaction under way and writes what it was handed.
HistoryRecorder::~HistoryRecorder() = default;

void HistoryRecorder::startWorker()
{
    // This thread's connection is closed before the worker is given the same path.
    m_store.close();
    m_worker = std::make_unique<LogBackfillWorker>(m_path, m_logPath, m_logSize, m_space, [this] {
        // Because the call is queued on m_thread, workerFinished runs in m_thread's event loop and
        // not inside the worker's callback.
        QMetaObject::invokeMethod(
            &m_thread, [this] { workerFinished(); }, Qt::QueuedConnection);
    });
    if (m_filling)
        m_filling(true);
}

void HistoryRecorder::workerFinished()
{
    // workerFinished is also called directly when a worker refuses a session, so the queued call
    // may find no worker left.
    if (!m_worker)
        return;
    const QString failure = m_worker->problem();
    m_worker.reset();
    if (!failure.isEmpty())
        problem(failure);
    if (m_filling)
        m_filling(false);
}

void HistoryRecorder::problem(const QString& error)
{
    // m_reported is never cleared here, so only the first problem is reported.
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
    const QString problemText =
        HistoryRoomProblem(m_space, QFileInfo(m_path).absolutePath(), bytes);
    if (problemText.isEmpty())
        return true;
    problem(problemText);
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
    return true;
}

void HistoryRecorder::open(const QString& logPath)
{
    m_logPath = logPath;
    const QFileInfo log(logPath);
    m_logSize = log.isFile() ? log.size() : 0;
    m_importPending = true;
    // A filling is due when a marker of a cut-short filling exists, or when the log has content
    // but there is no history file yet.
    m_backfillAtStart = QFileInfo::exists(LogBackfillWorker::markerPath(m_path)) ||
                        (m_logSize > 0 && !QFileInfo::exists(m_path));
}

void HistoryRecorder::startBackfill()
{
    // This does nothing once a booking has opened the store or while a worker runs.
    if (!m_backfillAtStart || m_worker || m_store.isOpen())
        return;
    m_backfillAtStart = false;
    m_importPending = false;
    startWorker();
}

void HistoryRecorder::sessionStarted(const QString&, const QDateTime&)
{
    m_ending = SessionEnd::Offline;
}

void HistoryRecorder::sessionEnding(SessionEnd reason)
{
    m_ending = reason;
}

void HistoryRecorder::sessionBooked(HistorySession session)
{
    // The end reason is used once and then reset for the next session.
    session.ended = m_ending;
    m_ending = SessionEnd::Offline;
    if (m_worker) {
        // A worker that no longer takes sessions is ended, and the session is written directly
        // instead.
        if (m_worker->take(session))
            return;
        workerFinished();
    }
    if (!ensureOpen())
        return;
    if (m_importPending) {
        // The first open of this run: an empty history is filled from the log first (without
        // this session, which the log holds beyond the part taken over), and a filling that
        // was cut short goes on.
        m_importPending = false;
        // An empty-check that fails counts as not empty.
        if (m_store.backfill() || (m_logSize > 0 && m_store.isEmpty().value_or(false))) {
            startWorker();
            if (m_worker->take(session))
                return;
            workerFinished();
            if (!ensureOpen())
                return;
        }
    }
    if (roomFor(8 * 1024) && !m_store.add(session))
        problem(m_store.errorText());
}
