/*
 * Reports the screen size, an OS version derived from the kernel release and the program path.
 */
#include "platform/linux/LinuxSystemInfo.h"

#include "support/Paths.h"
#include "support/Versions.h"

#include <QGuiApplication>
#include <QScreen>

#include <sys/utsname.h>

QSize LinuxSystemInfo::screenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen, reports 640 by 480.
    return screen ? screen->size() : QSize(640, 480);
}

quint32 LinuxSystemInfo::osVersion() const
{
    utsname name{};
    // A failed uname gives version 0.
    if (uname(&name) != 0)
        return 0;
    return KernelReleaseVersion(QString::fromLatin1(name.release));
}

QString LinuxSystemInfo::programFilePath() const
{
    return ProgramFilePath();
}
