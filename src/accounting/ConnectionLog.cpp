#include "accounting/ConnectionLog.h"

#include "support/Paths.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString LogFilePath()
{
    return AppFolder() + QStringLiteral("Application.log");
}

void AppendLogLine(const QString& line)
{
    // A connection name comes from outside: a line break in it must not start a line of its own.
    QString safe = line;
    for (QChar& c : safe)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u' ';
    const QByteArray bytes = (safe + QStringLiteral("\r\n")).toUtf8();
    const int fd = ::open(QFile::encodeName(LogFilePath()).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                          0666); // a FIFO in the log's place must not stop the program
    if (fd < 0)
        return;
    // One write per line; on a full disk it may take only part of the line, which is then cut
    // off again, so that the next line does not continue a torn one.
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    ssize_t written;
    do
        written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    while (written < 0 && errno == EINTR);
    if (written > 0 && written < bytes.size() && sized)
        while (::ftruncate(fd, before.st_size) != 0 && errno == EINTR) {
        }
    ::close(fd);
}
