#pragma once

#include <QIcon>
#include <QMetaObject>
#include <QString>

#include <functional>

class Tray;
enum class TrayMouse : int;

// The program's notification-area icon. Tips are cut to the 63 characters the area shows.
void TrayAdd(Tray& tray, const QIcon& icon, const QString& tip);
void TrayModify(Tray& tray, const QIcon& icon, const QString& tip);
void TrayRemove(Tray& tray);

// Hands the icon's mouse messages to handler until TrayUnhook.
QMetaObject::Connection TrayHook(Tray& tray, QObject* receiver,
                                 std::function<void(TrayMouse)> handler);
void TrayUnhook(QMetaObject::Connection& hook);

constexpr int TrayTipLength = 63;
