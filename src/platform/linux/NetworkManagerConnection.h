#pragma once

#include "platform/ConnectionState.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QVariantMap>

#include <functional>

class QDBusMessage;

// NetworkManager on the system D-Bus. The primary connection counts as a dial-up connection
// when it is of a dial-up kind (mobile, Bluetooth, PPPoE, ADSL) or metered; any other is
// reported with the "LAN-" prefix, so the caller leaves it alone.
//
// The probe runs on the user-interface thread once a second: every call has a short time-out,
// and while the service cannot be reached the last answer is kept for a while, so that a
// restart of NetworkManager does not end the session.
class NetworkManagerConnection : public ConnectionState {
public:
    static constexpr int CallTimeoutMs = 250;
    static constexpr int HangUpTimeoutMs = 1000;
    static constexpr int AnswersTimeoutMs = 1000;
    static constexpr qint64 HoldLastAnswerMs = 30000;
    static constexpr qint64 RetryPauseMs = 2000;

    // msecsNow is a monotonic clock in milliseconds; empty means an internal QElapsedTimer.
    explicit NetworkManagerConnection(const QDBusConnection& bus = QDBusConnection::systemBus(),
                                      std::function<qint64()> msecsNow = {});

    // True when NetworkManager is on the bus and answers a property read in time.
    static bool answers(const QDBusConnection& bus);

    ProbeMode capability() override;
    bool query(QString* rawName) override;
    bool hangUp() override;
    QStringList profileNames() override;
    QString description() const override;

private:
    enum class Outcome { Ok, Missing, Unreachable };

    struct Primary {
        QString id;
        bool dialUp = false;
    };

    qint64 now() const;
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& args = {}, int timeoutMs = CallTimeoutMs) const;
    Outcome properties(const QString& path, const QString& interface, QVariantMap* out) const;
    Outcome profileSettings(const QString& path, QMap<QString, QVariantMap>* out) const;
    Outcome readManager(uint* state, QString* primaryPath) const;
    Outcome readPrimary(const QString& path, Primary* out) const;
    Outcome askOnline(bool* online, QString* name) const;

    QDBusConnection m_bus;
    std::function<qint64()> m_msecsNow;
    QElapsedTimer m_uptime;

    bool m_haveAnswer = false;
    bool m_lastOnline = false;
    QString m_lastName;
    qint64 m_lastAnswerAt = 0;
    qint64 m_retryAt = 0;
    bool m_retryPending = false;
};
