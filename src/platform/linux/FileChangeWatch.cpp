#include "platform/linux/FileChangeWatch.h"

#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>

namespace {

// File systems whose every change passes through this kernel, and so through inotify.
bool changesSeenLocally(const QByteArray& folder)
{
    struct statfs info {};
    if (::statfs(folder.constData(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC: // also ext2 and ext3
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

constexpr uint32_t FolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                  IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                  IN_ONLYDIR;
constexpr uint32_t FileEvents =
    IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

FileChangeWatch::FileChangeWatch(QByteArray path) : m_path(std::move(path))
{
    const QByteArray folder = folderOf(m_path);
    if (m_path.isEmpty() || !changesSeenLocally(folder))
        return;
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    m_folderWatch = inotify_add_watch(m_fd, folder.constData(), FolderEvents);
    if (m_folderWatch < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { onReadable(); });
    m_trusted = true;
}

FileChangeWatch::~FileChangeWatch()
{
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

FileChangeWatch::Look FileChangeWatch::look()
{
    if (!m_trusted)
        return Look::Unknown;
    const bool changed = m_changed;
    m_changed = false;
    return changed ? Look::Changed : Look::Unchanged;
}

void FileChangeWatch::watchFile()
{
    // Changes made through another name of the file (a link elsewhere) reach only the file's
    // own watch. A missing file has none; its coming is the folder's news.
    if (m_trusted && inotify_add_watch(m_fd, m_path.constData(), FileEvents) < 0 && errno != ENOENT)
        stopTrusting();
}

void FileChangeWatch::onReadable()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        m_changed = true;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // The folder itself went away or was moved: its reports no longer speak of the
            // path. A lost report (overflow) only means "changed", which is said already.
            if (event->wd == m_folderWatch &&
                (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)))
                stopTrusting();
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
}

void FileChangeWatch::stopTrusting()
{
    m_trusted = false;
    if (m_notifier)
        m_notifier->setEnabled(false);
}
