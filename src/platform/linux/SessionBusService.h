#pragma once

#include "platform/SessionService.h"

#include <QDBusConnection>
#include <QString>

// The session bus through QtDBus. The running copy owns the application id's bus name and
// answers `org.freedesktop.Application` (Activate, Open and ActivateAction all show the
// window, as desktop programs do for their running instance) and the figures' own interface.
// Callers wait at most `answerMs` and never start a program through the bus.
class SessionBusService : public SessionService {
    Q_OBJECT
public:
    static constexpr const char* StatusInterface = "de.tarifwacht.Tarifwacht.Status";
    static constexpr int DefaultAnswerMs = 300;

    // The session bus of the desktop, when the environment names one: without
    // DBUS_SESSION_BUS_ADDRESS nothing is connected (no bus is launched for us).
    explicit SessionBusService(const QString& appId, QObject* parent = nullptr);
    SessionBusService(const QString& appId, const QDBusConnection& bus, int answerMs,
                      QObject* parent = nullptr);
    ~SessionBusService() override;

    bool publish(StatusSource status) override;
    bool activateRunning() override;
    std::optional<QVariantMap> runningStatus() override;

    // "/de/example/App" for "de.example.App".
    static QString objectPath(const QString& appId);

private:
    QDBusConnection m_bus;
    QString m_name;
    QString m_path;
    int m_answerMs;
    bool m_published = false;
};
