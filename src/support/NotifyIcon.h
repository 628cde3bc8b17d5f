#pragma once

#include <QIcon>
#include <QMetaObject>
#include <QString>

#include <functional>

class Tray;
enum class TrayMouse : int;

constexpr int TrayTipLength = 63;
// A tip with the volumes: today's notification areas show 127 characters, and cut at 63 the
// period's time and volume would be lost.
constexpr int LongTrayTipLength = 127;

// The program's notification-area icon. Tips are cut to the 63 characters the area shows, or
// to the length given.
void TrayAdd(Tray& tray, const QIcon& icon, const QString& tip);
void TrayModify(Tray& tray, const QIcon& icon, const QString& tip, int length = TrayTipLength);
void TrayRemove(Tray& tray);

// Hands the icon's mouse messages to handler until TrayUnhook.
QMetaObject::Connection TrayHook(Tray& tray, QObject* receiver,
                                 std::function<void(TrayMouse)> handler);
void TrayUnhook(QMetaObject::Connection& hook);
