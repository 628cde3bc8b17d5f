/*
 * Turns history-store failures into German sentences for the user, and inspects a history file
 * before SQLite opens it. DescribeSqlError maps the SQLite result code to a reason and adds the
 * driver's text in brackets. CheckHistoryFile stats the path, turns away anything but a regular
 * file, reads the first 100 bytes and sorts the file into a State. NotRegular, Unreadable and
 * NotDatabase come with a problem text, and Database comes with the user version.
 */
#include "history/HistoryProblem.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString DescribeSqlError(const QSqlError& error)
{
    // SQLite's primary result codes; the driver may hand out an extended one.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    QString reason;
    switch (code) {
    case 3:  // SQLITE_PERM
    case 23: // SQLITE_AUTH
        reason = QStringLiteral("keine Berechtigung");
        break;
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        reason = QStringLiteral("gerade von einem anderen Programm gesperrt");
        break;
    case 7: // SQLITE_NOMEM
        reason = QStringLiteral("zu wenig Arbeitsspeicher");
        break;
    case 8: // SQLITE_READONLY
        reason = QStringLiteral("schreibgeschützt");
        break;
    case 10: // SQLITE_IOERR
        reason = QStringLiteral("Lese- oder Schreibfehler des Datenträgers");
        break;
    case 11: // SQLITE_CORRUPT
        reason = QStringLiteral("die Datei ist beschädigt");
        break;
    case 13: // SQLITE_FULL
        reason = QStringLiteral("der Datenträger ist voll");
        break;
    case 14: // SQLITE_CANTOPEN
        reason = QStringLiteral("die Datei lässt sich nicht öffnen");
        break;
    case 26: // SQLITE_NOTADB
        reason = QStringLiteral("die Datei ist keine Verlaufsdatenbank");
        break;
    default:
        reason = QStringLiteral("Datenbankfehler");
        break;
    }
    const QString detail = error.text().trimmed();
    // The driver's text is added only when there is some.
    return detail.isEmpty() ? reason : reason + QStringLiteral(" (SQLite: %1)").arg(detail);
}

HistoryFileCheck CheckHistoryFile(const QString& path)
{
    using State = HistoryFileCheck::State;
    HistoryFileCheck check;
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    // stat follows links. Only a path that does not exist counts as Missing; any other failure is
    // Unreadable.
    if (::stat(name.constData(), &info) != 0) {
        if (errno == ENOENT) {
            check.state = State::Missing;
            return check;
        }
        check.state = State::Unreadable;
        check.problem = QStringLiteral("die Datei lässt sich nicht lesen (%1)")
                            .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return check;
    }
    if (S_ISDIR(info.st_mode)) {
        check.state = State::NotRegular;
        // A folder gets its own wording, while all other non-regular kinds share one.
        check.problem = QStringLiteral("an ihrer Stelle liegt ein Ordner");
        return check;
    }
    if (!S_ISREG(info.st_mode)) {
        check.state = State::NotRegular;
        check.problem = QStringLiteral("sie ist keine gewöhnliche Datei");
        return check;
    }
    // Without blocking: a regular file never blocks, and what took its place since must not.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        check.state = State::Unreadable;
        check.problem = QStringLiteral("die Datei lässt sich nicht lesen (%1)")
                            .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return check;
    }
    unsigned char header[100];
    ssize_t got = 0;
    // A read cut off by a signal is tried again.
    do
        got = ::pread(fd, header, sizeof header, 0);
    while (got < 0 && errno == EINTR);
    // errno is kept before close, because close may change it.
    const int readError = errno;
    ::close(fd);
    if (got < 0) {
        check.state = State::Unreadable;
        check.problem = QStringLiteral("die Datei lässt sich nicht lesen (%1)")
                            .arg(QString::fromLocal8Bit(std::strerror(readError)));
        return check;
    }
    if (got == 0) {
        // SQLite takes an empty file for a new database.
        check.state = State::Empty;
        return check;
    }
    static const char magic[] = "SQLite format 3";
    // The 16-byte compare includes the zero that ends the text, and a file shorter than a full
    // header counts as no database.
    if (got < qsizetype(sizeof header) || std::memcmp(header, magic, sizeof magic) != 0) {
        check.state = State::NotDatabase;
        check.problem = QStringLiteral("die Datei ist keine Verlaufsdatenbank");
        return check;
    }
    check.state = State::Database;
    // The SQLite header holds the user version as four big-endian bytes from offset 60.
    check.userVersion = int(quint32(header[60]) << 24 | quint32(header[61]) << 16 |
                            quint32(header[62]) << 8 | quint32(header[63]));
    return check;
}
