#pragma once

#include "platform/Tray.h"

#include <QStringList>

#include <functional>

// Records what the program does with its icon; tests emit mouseMessage themselves.
class ScriptedTray : public Tray {
public:
    bool shown = false;
    bool trayThere = true; // the desktop has a tray to show the icon in
    QString tip;
    qint64 iconKey = 0;
    QStringList calls;              // "add", "modify", "remove"
    std::function<void()> onModify; // may throw to simulate a failing call

    void add(const QIcon& icon, const QString& newTip) override
    {
        calls << QStringLiteral("add");
        shown = true;
        iconKey = icon.cacheKey();
        tip = newTip;
    }
    void modify(const QIcon& icon, const QString& newTip) override
    {
        calls << QStringLiteral("modify");
        if (onModify)
            onModify();
        iconKey = icon.cacheKey();
        tip = newTip;
    }
    void remove() override
    {
        calls << QStringLiteral("remove");
        shown = false;
    }
    bool inTray() const override { return shown && trayThere; }
    // A panel comes or goes, as the desktop's tray host does.
    void setTrayThere(bool there)
    {
        trayThere = there;
        if (shown)
            emit trayChanged(there);
    }
};
