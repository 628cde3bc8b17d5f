#include "ui/StatePictures.h"

QIcon StatePicture(bool online)
{
    // Built once: the tick sets these every second.
    static const QIcon offlineIcon(QStringLiteral(":/offline.svg"));
    static const QIcon onlineIcon(QStringLiteral(":/online.svg"));
    return online ? onlineIcon : offlineIcon;
}

QIcon ProgramIcon()
{
    return StatePicture(true);
}
