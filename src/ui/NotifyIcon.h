#pragma once

#include <QIcon>
#include <QString>

class Tray;

// The program's notification-area icon. Tips are cut to the 63 characters the area shows.
void TrayAdd(Tray& tray, const QIcon& icon, const QString& tip);
void TrayModify(Tray& tray, const QIcon& icon, const QString& tip);
void TrayRemove(Tray& tray);

constexpr int TrayTipLength = 63;
