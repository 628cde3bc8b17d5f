/*
 * Passes the notification-area icon and its tip to the tray, cutting each tip to its first
 * TrayTipLength characters.
 */
#include "ui/NotifyIcon.h"

#include "platform/Tray.h"

void TrayAdd(Tray& tray, const QIcon& icon, const QString& tip)
{
    tray.add(icon, tip.left(TrayTipLength));
}

void TrayModify(Tray& tray, const QIcon& icon, const QString& tip)
{
    tray.modify(icon, tip.left(TrayTipLength));
}

void TrayRemove(Tray& tray)
{
    tray.remove();
}
