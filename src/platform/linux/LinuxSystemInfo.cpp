#include "platform/linux/LinuxSystemInfo.h"

#include "support/Paths.h"
#include "support/Versions.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include <sys/utsname.h>

QSize LinuxSystemInfo::screenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(640, 480);
}

quint32 LinuxSystemInfo::osVersion() const
{
    utsname name{};
    if (uname(&name) != 0)
        return 0;
    // "6.1.0-13-amd64": major, minor and patch, the patch standing in for the build.
    static const QRegularExpression release(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch m = release.match(QString::fromLatin1(name.release));
    if (!m.hasMatch())
        return 0;
    return PackVersion(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QString LinuxSystemInfo::programFilePath() const
{
    return ProgramFilePath();
}
