#pragma once

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

// The program's name on the desktop session's message bus. The running copy holds it and
// answers there: a second start asks it to show its window, "--status" asks it for its
// figures. Whoever asks never waits long: a busy or hung copy counts as none.
class SessionService : public QObject {
    Q_OBJECT
public:
    using StatusSource = std::function<QVariantMap()>;

    using QObject::QObject;
    ~SessionService() override = default;

    // Takes the name and answers under it, the figures from `status`; false when there is no
    // session bus or another copy holds the name.
    virtual bool publish(StatusSource status) = 0;
    // Asks the copy that holds the name to show and raise its window; false when none
    // answered in time.
    virtual bool activateRunning() = 0;
    // The running copy's figures; nothing when no copy answered in time.
    virtual std::optional<QVariantMap> runningStatus() = 0;

signals:
    // Another start asked this copy to show its window.
    void activationRequested();
};
