#pragma once

#include "platform/ConnectionState.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <memory>

class QDBusMessage;
class QDBusServiceWatcher;

// NetworkManager on the system D-Bus. The primary connection counts as a dial-up connection
// when it is of a dial-up kind (mobile, Bluetooth, PPPoE, ADSL) or metered; any other is
// reported with the "LAN-" prefix, so the caller leaves it alone.
//
// The probe runs on the user-interface thread once a second, so it asks nothing over the bus:
// the manager's and the primary connection's properties are kept from their PropertiesChanged
// signals, and read afresh only when the primary connection changes or the service restarts.
// Every call has a short time-out, and while the service cannot be reached the last answer is
// kept for a while, so that a restart of NetworkManager does not end the session.
class NetworkManagerConnection : public QObject, public ConnectionState {
    Q_OBJECT
public:
    static constexpr int CallTimeoutMs = 250;
    static constexpr int HangUpTimeoutMs = 1000;
    static constexpr int AnswersTimeoutMs = 1000;
    static constexpr qint64 HoldLastAnswerMs = 30000;
    static constexpr qint64 RetryPauseMs = 2000;

    // msecsNow is a monotonic clock in milliseconds; empty means an internal QElapsedTimer.
    explicit NetworkManagerConnection(const QDBusConnection& bus = QDBusConnection::systemBus(),
                                      std::function<qint64()> msecsNow = {});
    ~NetworkManagerConnection() override;

    // True when NetworkManager is on the bus and answers a property read in time.
    static bool answers(const QDBusConnection& bus);

    ProbeMode capability() override;
    bool query(QString* rawName) override;
    bool hangUp() override;
    QStringList profileNames() override;
    QString description() const override;
    // Read on demand, at a session's start: the device of the primary connection.
    QString interfaceName() override;

    // The calls made over the bus so far.
    quint64 callsMade() const { return m_calls; }

private slots:
    void onPropertiesChanged(const QDBusMessage& message);

private:
    enum class Outcome { Ok, Missing, Unreachable };

    struct Primary {
        QString id;
        bool dialUp = false;
    };

    qint64 now() const;
    void watch();
    void onOwnerChanged(const QString& newOwner);
    void setPrimaryPath(const QString& path);
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& args = {}, int timeoutMs = CallTimeoutMs);
    Outcome properties(const QString& path, const QString& interface, QVariantMap* out);
    Outcome profileSettings(const QString& path, QMap<QString, QVariantMap>* out);
    Outcome readManager(uint* state, QString* primaryPath);
    Outcome readPrimary(const QString& path, Primary* out);
    // Reads what the signals have not told yet.
    Outcome refresh();
    bool cachedAnswer(QString* name) const;

    QDBusConnection m_bus;
    std::function<qint64()> m_msecsNow;
    QElapsedTimer m_uptime;
    quint64 m_calls = 0;

    // Kept from the signals; without them (no subscription) everything is read every time.
    std::unique_ptr<QDBusServiceWatcher> m_serviceWatcher;
    bool m_watching = false;
    bool m_serviceGone = false;
    bool m_managerKnown = false;
    uint m_state = 0;
    QString m_primaryPath;
    QString m_watchedPrimary;
    QString m_primaryReadFor; // the path m_primary was read for; empty: not read
    Primary m_primary;

    bool m_haveAnswer = false;
    bool m_lastOnline = false;
    QString m_lastName;
    qint64 m_lastAnswerAt = 0;
    qint64 m_retryAt = 0;
    bool m_retryPending = false;
};
