/*
 * Replaces a file by writing a randomly named sibling, syncing it, renaming it over the target and
 * syncing the folder, and lets each of these steps be failed by an injected errno.
 * ReplaceFileDurably resolves a symbolic link first, refuses an existing target that is not
 * writable, and creates the temporary with O_EXCL; any failure before the rename closes and
 * unlinks the temporary. RemoveLeftoverTemporaries matches the same name shape that temporaryName
 * makes (target, a dot, six letters or digits), so the two must change together.
 * DescribeWriteError turns the errno of a FileWriteError into a German message.
 */
#include "support/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// errno of an injected failure of this step, or 0.
int injected(const DurableFault& fault, DurableStep step)
{
    // An unset fault never fails a step; a set one returns the errno to report instead of running
    // the step.
    return fault ? fault(step) : 0;
}

// Shared by temporaryName and isLeftoverName; changing it in one place only would make the cleanup
// miss the temporaries that are actually written.
constexpr int TempSuffixLength = 6;

QByteArray temporaryName(const QByteArray& target)
{
    // 62 characters; sizeof also counts the terminating zero, hence the minus one below, so
    // bounded picks an index from 0 to 61.
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // E.g. "data.ini" becomes "data.ini.aB3xQ9", in the target's own folder, so the later rename
    // stays within one folder.
    QByteArray name = target + '.';
    for (int i = 0; i < TempSuffixLength; ++i)
        name += alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))];
    return name;
}

bool isLeftoverName(const QString& candidate, const QString& target)
{
    // The length is checked first: for the target "a.cfg" (5 characters) only 12-character names
    // can match, then the prefix and the dot at index 5 must match.
    if (candidate.size() != target.size() + 1 + TempSuffixLength || !candidate.startsWith(target) ||
        candidate.at(target.size()) != u'.')
        return false;
    // Each suffix character must come from the same 62-character alphabet that temporaryName draws
    // from.
    for (qsizetype i = target.size() + 1; i < candidate.size(); ++i) {
        const char16_t c = candidate.at(i).unicode();
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// The file a write of path really replaces.
QString resolvedTarget(const QString& path)
{
    const QFileInfo info(path);
    // canonicalFilePath is empty for a dangling link; the link's own absolute path is then used,
    // so the rename replaces the link itself.
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return info.absoluteFilePath();
}

// Returns false every time, so callers can return fail(...) directly; error may be null.
bool fail(FileWriteError* error, DurableStep step, int code)
{
    if (error)
        *error = {code, step};
    return false;
}

bool writeAll(int fd, const QByteArray& bytes, int& code, const DurableFault& fault)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // write may store fewer bytes than asked, so the loop moves forward by what was written until
    // nothing is left.
    while (left > 0) {
        // The fault is asked before every write call, so a test can also fail a later chunk after
        // a partial write.
        if ((code = injected(fault, DurableStep::Write)))
            return false;
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            // An interrupted write is retried and does not count as a failure.
            if (errno == EINTR)
                continue;
            code = errno;
            return false;
        }
        // A zero-byte write of a nonempty buffer would otherwise loop forever; it is reported as a
        // full disk.
        if (written == 0) {
            code = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

bool ReplaceFileDurably(const QString& path, const QByteArray& bytes, FileWriteError* error,
                        FileStamp* stamp, const DurableFault& fault)
{
    // Resolved before stat, so the checks and the rename both apply to the file a link names, not
    // to the link.
    const QString target = resolvedTarget(path);
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());

    // A file the user made read-only stays as it is, even where the folder would let a rename
    // replace it (and for root, whom access() never refuses).
    struct stat old {};
    // A missing target is not an error: exists stays false, and the new file takes mode 0666 as
    // reduced by the umask.
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    // 0222 is the write bits of owner, group and others; when none is set, the file counts as
    // read-only for everyone.
    if (exists && (old.st_mode & 0222) == 0)
        return fail(error, DurableStep::Create, EACCES);
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        return fail(error, DurableStep::Create, errno);

    QByteArray tempName;
    int fd = -1;
    int code = injected(fault, DurableStep::Create);
    // Up to 100 names are tried. Only EEXIST, a name collision, moves on to another name; any
    // other errno stops at once, and an injected Create fault skips the loop.
    for (int attempt = 0; !code && fd < 0 && attempt < 100; ++attempt) {
        tempName = temporaryName(targetName);
        fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            code = errno;
    }
    // After 100 collisions without another errno, EEXIST is reported.
    if (fd < 0)
        return fail(error, DurableStep::Create, code ? code : EEXIST);

    // From here on the temporary exists, so each failure before the rename closes and unlinks it.
    const auto abandon = [&](DurableStep step, int stepCode) {
        ::close(fd);
        ::unlink(tempName.constData());
        return fail(error, step, stepCode);
    };
    // Copies the old permission bits, including setuid, setgid and sticky (07777), so the rename
    // does not change them.
    if (exists)
        ::fchmod(fd, old.st_mode & 07777);
    if (!writeAll(fd, bytes, code, fault))
        return abandon(DurableStep::Write, code);
    // UTIME_OMIT leaves the access time untouched and sets the modification time to
    // stamp->modified; written then holds what the file system actually stored, or zeros when
    // fstat fails.
    if (stamp) {
        // After the last write, which stamps the file itself. A file system that refuses or
        // rounds the time only loses the cache its use.
        const timespec times[2] = {{0, UTIME_OMIT}, stamp->modified};
        ::futimens(fd, times);
        if (::fstat(fd, &stamp->written) != 0)
            stamp->written = {};
    }
    // Synced before the rename, so the new bytes are on disk before the name points at them.
    if ((code = injected(fault, DurableStep::Sync)) || (::fsync(fd) != 0 && (code = errno)))
        return abandon(DurableStep::Sync, code);
    // A failing close can mean lost data, so it is reported as a Sync failure and the temporary is
    // removed.
    if (::close(fd) != 0) {
        code = errno;
        ::unlink(tempName.constData());
        return fail(error, DurableStep::Sync, code);
    }
    // The rename swaps the name in one step: a reader sees either the whole old file or the whole
    // new one.
    if ((code = injected(fault, DurableStep::Rename)) ||
        (::rename(tempName.constData(), targetName.constData()) != 0 && (code = errno))) {
        ::unlink(tempName.constData());
        return fail(error, DurableStep::Rename, code);
    }

    // The rename has already happened here, so a failure from this point leaves the new bytes in
    // place and still returns false.
    code = injected(fault, DurableStep::SyncFolder);
    const int dir = code ? -1 : ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!code && dir < 0)
        code = errno;
    // The folder's fsync writes the renamed directory entry to disk; close runs even when fsync
    // fails.
    if (dir >= 0) {
        if (::fsync(dir) != 0)
            code = errno;
        ::close(dir);
    }
    if (code)
        return fail(error, DurableStep::SyncFolder, code);
    return true;
}

void RemoveLeftoverTemporaries(const QString& path)
{
    // Resolves a link the same way ReplaceFileDurably does, so the search runs beside the real
    // file.
    const QFileInfo info(resolvedTarget(path));
    const QString name = info.fileName();
    QDir folder = info.dir();
    // Every name is checked exactly below; a name filter would only add a regular expression.
    const QStringList candidates =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    // For "data.ini", "data.ini.Ab12Cd" is removed, while "data.ini.bak" (three characters) and
    // "data.ini.Ab12C_" are kept.
    for (const QString& candidate : candidates) {
        if (isLeftoverName(candidate, name))
            folder.remove(candidate);
    }
}

QString DescribeWriteError(const FileWriteError& error)
{
    // EACCES and EPERM share one message; any code not listed falls back to its number and
    // strerror text.
    switch (error.code) {
    case ENOSPC:
        return QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei.");
    case EDQUOT:
        return QStringLiteral("Das Speicherkontingent auf dem Datenträger ist erschöpft.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist nur lesbar eingehängt.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Die Datei oder ihr Ordner ist schreibgeschützt.");
    case EIO:
        return QStringLiteral("Der Datenträger meldet einen Ein-/Ausgabefehler.");
    default:
        return QStringLiteral("Systemfehler ") + QString::number(error.code) +
               QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error.code)) +
               QStringLiteral(").");
    }
}
