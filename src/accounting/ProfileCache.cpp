#include "accounting/ProfileCache.h"

#include "platform/Files.h"
#include "support/DurableFile.h"
#include "support/FileRead.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A descriptor that closes itself.
class OpenFile {
public:
    // Without blocking: a FIFO put in the file's place must not stop the program.
    explicit OpenFile(const QByteArray& path)
        : m_fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY))
    {
    }
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Up to size bytes from the file's position on; fewer only at its end. -1 on an error.
qsizetype readSome(int fd, char* into, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, into + done, std::size_t(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// The whole file from its start; a file that grew since its size was taken is read whole, up
// to a little more than limit.
bool readAll(int fd, qsizetype sizeHint, qsizetype limit, QByteArray* bytes)
{
    bytes->resize(sizeHint + 1);
    qsizetype done = 0;
    for (;;) {
        const qsizetype got = readSome(fd, bytes->data() + done, bytes->size() - done);
        if (got < 0)
            return false;
        done += got;
        if (done < bytes->size() || done > limit)
            break;
        bytes->resize(done + 65536);
    }
    bytes->truncate(done);
    return true;
}

// Whether the file from its start holds exactly these bytes; compared piece by piece, so that
// a check of an unchanged file costs no copy of it.
bool holds(int fd, const QByteArray& bytes)
{
    char piece[65536];
    qsizetype pos = 0;
    for (;;) {
        const qsizetype got = readSome(fd, piece, sizeof piece);
        if (got < 0 || got > bytes.size() - pos ||
            std::memcmp(piece, bytes.constData() + pos, std::size_t(got)) != 0)
            return false;
        pos += got;
        if (got < qsizetype(sizeof piece))
            return pos == bytes.size();
    }
}

} // namespace

qint64 ProfileCache::stampClockNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

ProfileCache::Identity ProfileCache::identityOf(const struct stat& info)
{
    return {info.st_dev, info.st_ino, info.st_size,
            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// Whether a change after the bytes were taken at checkedAtNs could have left the identity as
// it was: a change made while the stamp clock still shows the version's time gets the same
// stamp. File systems that stamp whole seconds (or two) need that much to pass.
bool ProfileCache::mayChangeUnseen(const Identity& identity, qint64 checkedAtNs)
{
    const bool wholeSeconds = identity.modifiedNs % 1000000000 == 0;
    return wholeSeconds ? identity.modifiedNs + 2'000'000'000 > checkedAtNs
                        : identity.modifiedNs >= checkedAtNs;
}

std::shared_ptr<const ProfileParse> ProfileCache::get(const QString& path, int* error)
{
    const auto unreadable = [&](int code) {
        forget(path);
        if (error)
            *error = code;
        return nullptr;
    };
    if (error)
        *error = 0;
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            forget(path);
            return std::make_shared<const ProfileParse>();
        }
        return unreadable(errno);
    }
    // Only a regular file of a sane size is read: a folder, a FIFO or a device in its place
    // is no profile file, and neither is anything the size of a disk.
    const auto refusal = [](const struct stat& st) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (!S_ISREG(st.st_mode))
            return ENODEV;
        return st.st_size > MaxFileSize ? EFBIG : 0;
    };
    if (const int refused = refusal(info))
        return unreadable(refused);
    // A change of permissions leaves the identity as it was: a file that lost a read bit is
    // asked whether it can still be read, so that its version kept here does not hide that.
    if (const int denied =
            m_files ? m_files->readable(path, info) : ReadPermissionError(path, info))
        return unreadable(denied);
    Entry* entry = find(path);
    if (entry && entry->identity == identityOf(info) &&
        (entry->ownStamp || !mayChangeUnseen(entry->identity, entry->checkedAtNs)))
        return entry->profile;

    const qint64 checkedAt = stampClockNs();
    const OpenFile file(native);
    if (file.fd() < 0)
        return unreadable(errno);
    if (::fstat(file.fd(), &info) != 0)
        return unreadable(errno);
    if (const int refused = refusal(info))
        return unreadable(refused);
    const Identity identity = identityOf(info);
    if (entry && entry->identity == identity) {
        if (holds(file.fd(), entry->profile->bytes())) {
            entry->checkedAtNs = checkedAt;
            return entry->profile;
        }
        if (::lseek(file.fd(), 0, SEEK_SET) != 0)
            return unreadable(errno);
    }
    QByteArray bytes;
    if (!readAll(file.fd(), qsizetype(info.st_size), MaxFileSize, &bytes))
        return unreadable(errno ? errno : EIO);
    if (bytes.size() > MaxFileSize)
        return unreadable(EFBIG);
    auto profile = std::make_shared<const ProfileParse>(std::move(bytes));
    put(path, identity, checkedAt, false, profile);
    return profile;
}

bool ProfileCache::replace(const QString& path, const QByteArray& bytes, FileWriteError* error,
                           FileStamp* stamp)
{
    return m_files ? m_files->replace(path, bytes, error, stamp)
                   : ReplaceFileDurably(path, bytes, error, stamp);
}

FileStamp ProfileCache::stampForWrite()
{
    // Before the time the clock shows: a change made later in the same step of the clock gets
    // that time. Ending in 1, 3, 7 or 9 nanoseconds, the stamp is no multiple of any step
    // (a factor of a second): a file system that stamps coarser cannot keep it, and shows so.
    qint64 ns = stampClockNs() - 1;
    while (ns % 2 == 0 || ns % 5 == 0)
        --ns;
    FileStamp stamp;
    stamp.modified = {time_t(ns / 1000000000), long(ns % 1000000000)};
    return stamp;
}

void ProfileCache::wrote(const QString& path, std::shared_ptr<const ProfileParse> profile,
                         const FileStamp& stamp)
{
    const qint64 stampNs = qint64(stamp.modified.tv_sec) * 1000000000 + stamp.modified.tv_nsec;
    const Identity written = identityOf(stamp.written);
    if (written.inode != 0 && written.size == profile->bytes().size() &&
        written.modifiedNs == stampNs) {
        put(path, written, stampNs, true, std::move(profile));
        return;
    }
    // The file system did not keep the stamp: the version is checked like any other, within
    // the step of the clock from the write's start on.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 ||
        info.st_size != profile->bytes().size()) {
        forget(path);
        return;
    }
    put(path, identityOf(info), stampNs, false, std::move(profile));
}

ProfileCache::Entry* ProfileCache::find(const QString& path)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry& e) { return e.path == path; });
    return it == m_entries.end() ? nullptr : &*it;
}

void ProfileCache::forget(const QString& path)
{
    std::erase_if(m_entries, [&](const Entry& e) { return e.path == path; });
}

void ProfileCache::put(const QString& path, const Identity& identity, qint64 checkedAtNs,
                       bool ownStamp, std::shared_ptr<const ProfileParse> profile)
{
    forget(path);
    if (m_entries.size() == Capacity)
        m_entries.erase(m_entries.begin());
    m_entries.push_back({path, identity, checkedAtNs, ownStamp, std::move(profile)});
}
