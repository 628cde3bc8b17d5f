#include "platform/linux/QtTray.h"

#include "platform/linux/XEmbedTrayWatch.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>

QtTray::QtTray(QObject* parent) : QtTray(Availability(), parent)
{
    m_available = [this] { return hostPresent(); };
    // Qt's offscreen platform never has a tray: no bus to connect to, nothing to watch.
    if (QGuiApplication::platformName() == u"offscreen")
        return;
    watchBus(QDBusConnection::sessionBus());
    m_xembed = std::make_unique<XEmbedTrayWatch>([this] { checkTray(); });
}

QtTray::QtTray(Availability available, const QDBusConnection& bus, QObject* parent)
    : QtTray(std::move(available), parent)
{
    watchBus(bus);
}

QtTray::QtTray(Availability available, QObject* parent)
    : Tray(parent), m_available(std::move(available))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(HostSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &QtTray::checkTray);
}

QtTray::~QtTray() = default;

void QtTray::watchBus(const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return;
    m_bus = bus;
    m_watcher = std::make_unique<QDBusServiceWatcher>(
        QString::fromLatin1(WatcherService), bus,
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher.get(), &QDBusServiceWatcher::serviceRegistered, this, [this] {
        checkTray();
        // The host may register with the watcher a moment after the watcher itself.
        if (!m_trayWasThere)
            m_settle.start();
    });
    connect(m_watcher.get(), &QDBusServiceWatcher::serviceUnregistered, this, &QtTray::checkTray);
    QDBusConnection(bus).connect(
        QString::fromLatin1(WatcherService), QString::fromLatin1(WatcherPath),
        QString::fromLatin1(WatcherService), QStringLiteral("StatusNotifierHostRegistered"), this,
        SLOT(onHostRegistered()));
}

// The question Qt asks, asked without Qt: a StatusNotifierItem host registered with the
// watcher, or an XEmbed tray manager on the screen.
bool QtTray::hostPresent() const
{
    if (m_bus.isConnected()) {
        QDBusConnectionInterface* bus = m_bus.interface();
        if (bus && bus->isServiceRegistered(QString::fromLatin1(WatcherService))) {
            QDBusMessage ask = QDBusMessage::createMethodCall(
                QString::fromLatin1(WatcherService), QString::fromLatin1(WatcherPath),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            ask << QString::fromLatin1(WatcherService)
                << QStringLiteral("IsStatusNotifierHostRegistered");
            const QDBusMessage answer = m_bus.call(ask, QDBus::Block, HostAnswerMs);
            if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() &&
                answer.arguments().constFirst().value<QDBusVariant>().variant().toBool())
                return true;
        }
    }
    return m_xembed && m_xembed->managerPresent();
}

void QtTray::makeIcon()
{
    if (m_icon)
        m_icon->hide();
    m_icon = std::make_unique<QSystemTrayIcon>(m_picture);
    m_icon->setToolTip(m_tip);
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, &QtTray::onActivated);
}

void QtTray::add(const QIcon& icon, const QString& tip)
{
    m_picture = icon;
    m_tip = tip;
    if (m_icon) {
        m_icon->setIcon(icon);
        m_icon->setToolTip(tip);
    }
    m_added = true;
    m_trayWasThere = m_available();
    if (m_trayWasThere) {
        if (!m_icon)
            makeIcon();
        m_icon->show();
    }
}

void QtTray::modify(const QIcon& icon, const QString& tip)
{
    // Kept even while no tray is there, so that a later add shows the latest state. The same
    // picture again would make the panel fetch and redraw it.
    if (icon.cacheKey() != m_picture.cacheKey()) {
        m_picture = icon;
        if (m_icon)
            m_icon->setIcon(icon);
    }
    if (tip != m_tip) {
        m_tip = tip;
        if (m_icon)
            m_icon->setToolTip(tip);
    }
}

void QtTray::remove()
{
    m_added = false;
    m_settle.stop();
    if (m_icon)
        m_icon->hide();
}

bool QtTray::inTray() const
{
    return m_added && m_trayWasThere && m_icon && m_icon->isVisible();
}

void QtTray::checkTray()
{
    if (!m_added)
        return;
    const bool there = m_available();
    if (there) {
        m_settle.stop();
        // Already shown to this tray: making it again would only make it blink.
        if (m_trayWasThere && m_icon && m_icon->isVisible())
            return;
        // A new panel knows nothing of the old registration: make it afresh.
        makeIcon();
        m_icon->show();
    } else if (m_trayWasThere && m_icon) {
        m_icon->hide();
    }
    const bool changed = there != m_trayWasThere;
    m_trayWasThere = there;
    if (changed)
        emit trayChanged(there);
}

void QtTray::onHostRegistered()
{
    checkTray();
}

void QtTray::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        emit mouseMessage(TrayMouse::LeftDown);
        break;
    case QSystemTrayIcon::DoubleClick:
        emit mouseMessage(TrayMouse::LeftDoubleClick);
        break;
    case QSystemTrayIcon::Context:
        emit mouseMessage(TrayMouse::RightDown);
        break;
    default:
        break;
    }
}
