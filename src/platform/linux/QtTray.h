#pragma once

#include "platform/Tray.h"

#include <QSystemTrayIcon>
#include <QTimer>

#include <functional>

// The icon in the desktop's notification area, without a menu. A panel that comes up after
// the program, or restarts, would never show an icon made before: while the icon is wanted,
// the tray is watched and the icon added again whenever the tray (re)appears.
class QtTray : public Tray {
    Q_OBJECT
public:
    using Availability = std::function<bool()>;

    explicit QtTray(QObject* parent = nullptr);
    // `available` answers whether the desktop has a tray now.
    explicit QtTray(Availability available, QObject* parent = nullptr);

    void add(const QIcon& icon, const QString& tip) override;
    void modify(const QIcon& icon, const QString& tip) override;
    void remove() override;

    // One look at the tray, as the watch timer takes it.
    void checkTray();

    QSystemTrayIcon& trayIcon() { return m_icon; }

    static constexpr int WatchIntervalMs = 3000;

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    Availability m_available;
    QSystemTrayIcon m_icon;
    QTimer m_watch;
    bool m_added = false;
    bool m_trayWasThere = false;
};
