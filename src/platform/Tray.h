#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

// What the mouse did on the tray icon. The values are the mouse messages the program was
// written for; a backend reports the ones its desktop knows.
enum class TrayMouse : int {
    Move = 512,
    LeftDown = 513,
    LeftUp = 514,
    LeftDoubleClick = 515,
    RightDown = 516,
    RightUp = 517,
    RightDoubleClick = 518,
};

// One icon in the desktop's notification area.
class Tray : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Tray() override = default;

    virtual void add(const QIcon& icon, const QString& tip) = 0;
    virtual void modify(const QIcon& icon, const QString& tip) = 0;
    virtual void remove() = 0;
    // Whether the added icon is shown in a tray now: without one, nothing leads back to a
    // hidden window.
    virtual bool inTray() const = 0;

signals:
    void mouseMessage(TrayMouse message);
    // The desktop's tray came or went while the icon was added.
    void trayChanged(bool inTray);
};
