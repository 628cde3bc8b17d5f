#include "history/LogBackfillWorker.h"

#include "history/HistoryRoom.h"
#include "history/HistoryStore.h"
#include "history/LogBackfill.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A row of the history takes some 200 bytes, in the journal and then in the file.
constexpr qint64 BytesPerSession = 400;
constexpr qint64 ReadBlock = 1024 * 1024;

} // namespace

QString LogBackfillWorker::markerPath(const QString& databasePath)
{
    return databasePath + QStringLiteral("-fuellen");
}

LogBackfillWorker::LogBackfillWorker(QString databasePath, QString logPath, qint64 logEnd,
                                     DiskSpace& space, std::function<void()> finished)
    : m_path(std::move(databasePath)), m_logPath(std::move(logPath)), m_logEnd(logEnd),
      m_space(space), m_finished(std::move(finished)), m_thread([this] { run(); })
{
}

LogBackfillWorker::~LogBackfillWorker()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool LogBackfillWorker::take(const HistorySession& session)
{
    const std::lock_guard lock(m_mutex);
    if (m_done)
        return false;
    m_waiting.append(session);
    return true;
}

QString LogBackfillWorker::problem() const
{
    const std::lock_guard lock(m_mutex);
    return m_problem;
}

QList<HistorySession> LogBackfillWorker::takeWaiting()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_waiting, {});
}

void LogBackfillWorker::fail(const QString& text)
{
    const std::lock_guard lock(m_mutex);
    if (m_problem.isEmpty())
        m_problem = text;
}

void LogBackfillWorker::run()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    HistoryStore store;
    const QString room =
        QFileInfo::exists(m_path) ? QString() : HistoryRoomProblem(m_space, folder, 64 * 1024);
    if (!room.isEmpty())
        fail(room);
    else if (!store.open(m_path, HistoryStore::Mode::ReadWrite))
        fail(store.errorText());
    else if (fill(store) && !store.backfill())
        QFile::remove(markerPath(m_path));

    // The sessions booked meanwhile, until none is left; from then on the recorder writes.
    for (;;) {
        QList<HistorySession> waiting;
        {
            const std::lock_guard lock(m_mutex);
            waiting = std::exchange(m_waiting, {});
            if (waiting.isEmpty()) {
                m_done = true;
                break;
            }
        }
        if (store.isOpen() && !store.addAll(waiting))
            fail(store.errorText());
    }
    store.close();
    if (m_finished)
        m_finished();
}

bool LogBackfillWorker::fill(HistoryStore& store)
{
    std::optional<HistoryStore::Backfill> filling = store.backfill();
    if (!filling) {
        // Only into an empty history: one with sessions has them from the log already.
        if (m_logEnd <= 0 || !store.isEmpty().value_or(false))
            return true;
        QFile marker(markerPath(m_path));
        marker.open(QIODevice::WriteOnly);
        marker.close();
        if (!store.beginBackfill(m_logEnd)) {
            fail(store.errorText());
            return false;
        }
        filling = store.backfill();
        if (!filling)
            return true;
    }

    // A FIFO or a device in the log's place is no log to take over, and must not block.
    QFile log;
    const int fd =
        ::open(QFile::encodeName(m_logPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    const bool regular = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (fd >= 0 && !regular)
        ::close(fd);
    if (!regular || !log.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) ||
        !log.seek(filling->done)) {
        // A log that is gone has nothing more to give.
        store.addAll({}, filling->end);
        return true;
    }
    const qint64 end = std::min(filling->end, log.size());
    qint64 offset = filling->done; // of the next byte read
    qint64 resumeAt = offset;      // where reading may begin anew
    LogSessionReader reader;
    QList<HistorySession> batch;
    QByteArray pending; // the start of a line whose end is not read yet
    const auto commit = [&](qint64 done) {
        batch += takeWaiting();
        const QString room = HistoryRoomProblem(m_space, QFileInfo(m_path).absolutePath(),
                                                batch.size() * BytesPerSession);
        if (!room.isEmpty()) {
            fail(room);
            return false;
        }
        if (!store.addAll(batch, done)) {
            fail(store.errorText());
            return false;
        }
        batch.clear();
        return true;
    };
    while (offset < end) {
        const QByteArray block = log.read(std::min(ReadBlock, end - offset));
        if (block.isEmpty())
            break;
        qsizetype from = 0;
        for (qsizetype newline; (newline = block.indexOf('\n', from)) >= 0; from = newline + 1) {
            QByteArrayView line(block.constData() + from, newline - from);
            if (!pending.isEmpty()) {
                pending.append(line);
                line = pending;
            }
            if (std::optional<HistorySession> session = reader.line(LogLineText(line)))
                batch.append(std::move(*session));
            pending.clear();
            if (!reader.midSession())
                resumeAt = offset + newline + 1;
            if (batch.size() >= Batch) {
                if (!commit(resumeAt))
                    return false;
                if (m_stop)
                    return false;
            }
        }
        pending.append(QByteArrayView(block.constData() + from, block.size() - from));
        offset += block.size();
    }
    // The last line of the region may lack its line end.
    if (!pending.isEmpty())
        if (std::optional<HistorySession> session = reader.line(LogLineText(pending)))
            batch.append(std::move(*session));
    return commit(filling->end);
}
