#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

// A private D-Bus daemon with python-dbusmock's NetworkManager template on it. The daemon
// lives as long as this object; the mock service can be stopped, paused and started again on
// the same bus, which then starts out empty. Failures do not abort: the first one is kept in
// error(), for the test to check once after setting up.
class NetworkManagerMock {
public:
    NetworkManagerMock();
    ~NetworkManagerMock();
    NetworkManagerMock(const NetworkManagerMock&) = delete;
    NetworkManagerMock& operator=(const NetworkManagerMock&) = delete;

    QString error() const { return m_error; }
    QString address() const { return m_address; }
    // A connection of this object's own to the private bus.
    QDBusConnection bus() const;

    // Starts the template and waits until its name is on the bus.
    bool startService();
    // Kills the template and waits until its name is gone.
    void stopService();
    // SIGSTOP / SIGCONT: a service that is registered but does not answer.
    void pauseService();
    void resumeService();

    // An ethernet device of the template, turned into deviceType; metered < 0 adds no Metered
    // property. Returns the device path.
    QString addDevice(const QString& name, uint deviceType, int metered = -1);
    // A saved profile; metered < 0 leaves connection.metered out. Returns the profile path.
    QString addProfile(const QString& id, const QString& type, int metered = -1);
    // An activated connection of the profile on the devices. Returns its path.
    QString addActiveConnection(const QString& name, const QString& profilePath,
                                const QStringList& devicePaths);
    // The device's IP interface (the template leaves it empty on ethernet devices).
    void setIpInterface(const QString& devicePath, const QString& name);
    void setState(uint state);
    void setPrimaryConnection(const QString& path);
    // Renames an active connection, as NetworkManager does when its profile is renamed.
    void setActiveId(const QString& activePath, const QString& id);
    QStringList activeConnections();

private:
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& args);
    QString stringReply(const QDBusMessage& reply);
    bool nameOwned();
    void fail(const QString& message);

    QProcess m_daemon;
    std::unique_ptr<QProcess> m_service;
    QString m_address;
    QString m_connectionName;
    QString m_error;
    bool m_hasPrimary = false;
};
