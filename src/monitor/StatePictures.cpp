#include "monitor/StatePictures.h"

#include "support/LazySvgIcon.h"

QIcon StatePicture(bool online)
{
    // Built once: the tick sets these every second.
    static const QIcon offlineIcon = LazySvgIcon(QStringLiteral(":/offline.svg"));
    static const QIcon onlineIcon = LazySvgIcon(QStringLiteral(":/online.svg"));
    return online ? onlineIcon : offlineIcon;
}

QIcon ProgramIcon()
{
    return StatePicture(true);
}
