#include "platform/linux/QtTray.h"

QtTray::QtTray(QObject* parent) : QtTray(&QSystemTrayIcon::isSystemTrayAvailable, parent) {}

QtTray::QtTray(Availability available, QObject* parent)
    : Tray(parent), m_available(std::move(available))
{
    m_watch.setInterval(WatchIntervalMs);
    connect(&m_watch, &QTimer::timeout, this, &QtTray::checkTray);
    connect(&m_icon, &QSystemTrayIcon::activated, this, &QtTray::onActivated);
}

void QtTray::add(const QIcon& icon, const QString& tip)
{
    m_icon.setIcon(icon);
    m_icon.setToolTip(tip);
    m_added = true;
    m_trayWasThere = m_available();
    if (m_trayWasThere)
        m_icon.show();
    m_watch.start();
}

void QtTray::modify(const QIcon& icon, const QString& tip)
{
    // Kept even while no tray is there, so that a later add shows the latest state.
    m_icon.setIcon(icon);
    m_icon.setToolTip(tip);
}

void QtTray::remove()
{
    m_added = false;
    m_watch.stop();
    m_icon.hide();
}

void QtTray::checkTray()
{
    if (!m_added)
        return;
    const bool there = m_available();
    if (there && (!m_trayWasThere || !m_icon.isVisible())) {
        // A new panel knows nothing of the old registration: register afresh.
        m_icon.hide();
        m_icon.show();
    } else if (!there && m_trayWasThere) {
        m_icon.hide();
    }
    m_trayWasThere = there;
}

void QtTray::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        emit mouseMessage(513);
        break;
    case QSystemTrayIcon::DoubleClick:
        emit mouseMessage(515);
        break;
    case QSystemTrayIcon::Context:
        emit mouseMessage(516);
        break;
    default:
        break;
    }
}
