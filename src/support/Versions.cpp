#include "support/Versions.h"

#include <cmath>

QString VersionText(int style)
{
    const int major = TW_VERSION_MAJOR;
    const int minor = TW_VERSION_MINOR;
    const int revision = TW_VERSION_REVISION;

    QString revisionPart;
    if (style & 256) {
        if (revision >= 100)
            revisionPart = QChar(96 + int(std::nearbyint(revision / 100.0)));
    } else {
        revisionPart = u'.' + QString::number(revision);
    }
    const QString version = QString::number(major) + u'.' + QString::number(minor) + revisionPart;
    switch (style & 0xff) {
    case 0:
        return QStringLiteral(" (V") + version + u')';
    case 1:
        return version;
    default:
        return {};
    }
}

quint32 PackVersion(int major, int minor, int build)
{
    return (quint32(major & 0xff) << 24) | (quint32(minor & 0xff) << 16) | quint32(build & 0xffff);
}

QString WindowsVersionText(quint32 packedVersion)
{
    return QString::number(packedVersion >> 24) + u'.' +
           QString::number((packedVersion >> 16) & 0xff) + u'.' +
           QString::number(packedVersion & 0xffff);
}
