#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

// One icon in the desktop's notification area. Clicks arrive as the mouse messages the
// program was written for: 513 left button down, 515 left double click, 516 right button
// down, 518 right double click.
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
    void mouseMessage(int message);
    // The desktop's tray came or went while the icon was added.
    void trayChanged(bool inTray);
};
