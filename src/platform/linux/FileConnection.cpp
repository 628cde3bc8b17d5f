#include "platform/linux/FileConnection.h"

#include "support/FileRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ctime>

FileConnection::FileConnection(QString stateFile, QString profilesFile)
    : m_stateFile(std::move(stateFile)), m_statePath(QFile::encodeName(m_stateFile)),
      m_profilesFile(std::move(profilesFile)), m_watch(m_statePath)
{
}

ProbeMode FileConnection::capability()
{
    if (m_stateFile.isEmpty() || !QFileInfo(m_stateFile).dir().exists())
        return ProbeMode::ProbeUnavailable;
    return ProbeMode::ProbeNamed;
}

namespace {

bool operator==(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// True when `later` lies at least a second after `earlier`: more than any file system's
// timestamp step, so a write after `later` cannot carry the timestamp `earlier` has.
bool secondApart(const timespec& earlier, const timespec& later)
{
    return later.tv_sec - earlier.tv_sec > 1 ||
           (later.tv_sec - earlier.tv_sec == 1 && later.tv_nsec >= earlier.tv_nsec);
}

QByteArray withoutCr(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

const FileConnection::Reading* FileConnection::current()
{
    // Watched, the file is looked at only when the kernel reported a change: no system call
    // while nothing happens.
    const FileChangeWatch::Look look = m_watch.look();
    if (look == FileChangeWatch::Look::Unchanged && m_known)
        return m_reading ? &*m_reading : nullptr;
    m_known = true;

    // The clock is read before the file: a change after this moment gets a later timestamp.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    struct stat info {};
    if (m_statePath.isEmpty() || ::stat(m_statePath.constData(), &info) != 0) {
        m_reading.reset();
        return nullptr;
    }
    // The tick asks every second; the file changes when a line comes or goes. Its identity
    // tells whether it changed, once its last change lies a second before the last read:
    // within the same timestamp step a change of the same size would look alike. The change
    // time covers a modification time set back by hand.
    if (look == FileChangeWatch::Look::Unknown && m_reading && m_reading->device == info.st_dev &&
        m_reading->inode == info.st_ino && m_reading->size == info.st_size &&
        m_reading->modified == info.st_mtim && m_reading->changed == info.st_ctim &&
        secondApart(info.st_ctim, m_reading->readAt))
        return &*m_reading;

    m_watch.watchFile();
    // Only the first two lines matter and they are short; a FIFO or a device in the file's
    // place, or a file of many lines, counts as offline rather than stopping the tick.
    constexpr qint64 MaxStateSize = 64 * 1024;
    QByteArray head;
    int error = 0;
    if (!ReadRegularFile(m_stateFile, MaxStateSize, &head, &error)) {
        m_reading.reset();
        return nullptr;
    }
    const qsizetype firstEnd = head.indexOf('\n');
    Reading reading;
    reading.device = info.st_dev;
    reading.inode = info.st_ino;
    reading.size = info.st_size;
    reading.modified = info.st_mtim;
    reading.changed = info.st_ctim;
    reading.readAt = now;
    reading.name = QString::fromUtf8(withoutCr(head.left(firstEnd < 0 ? head.size() : firstEnd)));
    if (firstEnd >= 0) {
        const qsizetype secondEnd = head.indexOf('\n', firstEnd + 1);
        const QByteArray second = withoutCr(head.mid(
            firstEnd + 1, secondEnd < 0 ? head.size() - firstEnd - 1 : secondEnd - firstEnd - 1));
        if (second.startsWith("interface="))
            reading.interfaceName = QString::fromUtf8(second.mid(10)).trimmed();
    }
    m_reading = std::move(reading);
    return &*m_reading;
}

bool FileConnection::query(QString* rawName)
{
    const Reading* reading = current();
    if (!reading || reading->name.isEmpty())
        return false;
    if (rawName)
        *rawName = reading->name;
    return true;
}

QString FileConnection::interfaceName()
{
    const Reading* reading = current();
    if (!reading || reading->name.isEmpty())
        return {};
    return reading->interfaceName;
}

bool FileConnection::hangUp()
{
    QFile file(m_stateFile);
    if (!file.exists())
        return false;
    // The next question looks at the file, whatever the kernel has reported by then.
    m_known = false;
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

QStringList FileConnection::profileNames()
{
    QStringList names;
    if (m_profilesFile.isEmpty())
        return names;
    // A list of names: a FIFO or a device in its place must neither stop nor flood the program.
    constexpr qint64 MaxProfilesSize = 1024 * 1024;
    QByteArray bytes;
    int error = 0;
    if (!ReadRegularFile(m_profilesFile, MaxProfilesSize, &bytes, &error))
        return names;
    const QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            names << QString::fromUtf8(line);
    }
    return names;
}

QString FileConnection::description() const
{
    return QStringLiteral("die Zustandsdatei %1")
        .arg(m_stateFile.isEmpty() ? QStringLiteral("(kein Pfad)") : m_stateFile);
}
