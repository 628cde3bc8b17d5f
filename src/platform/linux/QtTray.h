#pragma once

#include "platform/Tray.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QIcon>
#include <QSystemTrayIcon>
#include <QTimer>

#include <functional>
#include <memory>

class XEmbedTrayWatch;

// The icon in the desktop's notification area, without a menu. A panel that comes up after
// the program, or restarts, would never show an icon made before: the tray host's service on
// the session bus and, on X11, the XEmbed manager selection are watched (never polled), and
// the icon is made again whenever a tray appears. Qt picks an icon's kind (StatusNotifierItem
// or XEmbed) when the icon is made, and whether the desktop has a StatusNotifierItem host it
// asks once for the whole program, at the first icon: so no icon is made, and Qt is not asked,
// before a tray is there.
class QtTray : public Tray {
    Q_OBJECT
public:
    using Availability = std::function<bool()>;

    static constexpr const char* WatcherService = "org.kde.StatusNotifierWatcher";
    static constexpr const char* WatcherPath = "/StatusNotifierWatcher";
    // A watcher whose host registers without a signal is looked at once more after this.
    static constexpr int HostSettleMs = 2000;
    // How long the question whether a host is registered may take: a hung watcher must not
    // hold up the program.
    static constexpr int HostAnswerMs = 1000;

    // The desktop's tray, watched on the session bus and, on X11, through the selection; on
    // the offscreen platform, which has none, nothing is watched.
    explicit QtTray(QObject* parent = nullptr);
    // `available` answers whether the desktop has a tray now; `bus` is watched for the tray
    // host's service. Nothing else is watched: tests call checkTray() or change `bus`.
    QtTray(Availability available, const QDBusConnection& bus, QObject* parent = nullptr);
    explicit QtTray(Availability available, QObject* parent = nullptr);
    ~QtTray() override;

    void add(const QIcon& icon, const QString& tip) override;
    void modify(const QIcon& icon, const QString& tip) override;
    void remove() override;
    bool inTray() const override;

    // One look at the tray, as a watcher's news takes it.
    void checkTray();

    // The icon, once a tray was there to show it; nullptr before.
    QSystemTrayIcon* trayIcon() { return m_icon.get(); }

private:
    void watchBus(const QDBusConnection& bus);
    bool hostPresent() const;
    void makeIcon();
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    Q_SLOT void onHostRegistered();

    Availability m_available;
    QDBusConnection m_bus{QString()};
    QIcon m_picture; // what the icon shows, kept while there is none
    QString m_tip;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
    std::unique_ptr<XEmbedTrayWatch> m_xembed;
    QTimer m_settle;
    bool m_added = false;
    bool m_trayWasThere = false;
};
