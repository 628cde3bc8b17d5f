/*
 * Thin wrappers over the platform tray: each tip is cut to a character limit before it reaches the
 * tray, and mouse messages reach the handler through a Qt connection that TrayUnhook breaks and
 * clears.
 */
#include "support/NotifyIcon.h"

#include "platform/Tray.h"

void TrayAdd(Tray& tray, const QIcon& icon, const QString& tip)
{
    tray.add(icon, tip.left(TrayTipLength));
}

void TrayModify(Tray& tray, const QIcon& icon, const QString& tip, int length)
{
    tray.modify(icon, tip.left(length));
}

void TrayRemove(Tray& tray)
{
    tray.remove();
}

QMetaObject::Connection TrayHook(Tray& tray, QObject* receiver,
                                 std::function<void(TrayMouse)> handler)
{
    return QObject::connect(&tray, &Tray::mouseMessage, receiver, std::move(handler));
}

void TrayUnhook(QMetaObject::Connection& hook)
{
    QObject::disconnect(hook);
    // The handle is emptied so that it no longer refers to the broken connection.
    hook = {};
}
