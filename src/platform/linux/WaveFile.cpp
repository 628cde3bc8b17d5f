#include "platform/linux/WaveFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsWaveFile(const QString& path)
{
    // Without blocking, and only a regular file: a FIFO named as a sound must not stop the tick.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info {};
    char head[12];
    const bool wave = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      ::read(fd, head, sizeof head) == qint64(sizeof head) &&
                      QByteArray::fromRawData(head, 4) == "RIFF" &&
                      QByteArray::fromRawData(head + 8, 4) == "WAVE";
    ::close(fd);
    return wave;
}
