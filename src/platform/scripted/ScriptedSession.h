#pragma once

#include "platform/SessionService.h"

// A session bus in memory: a test plays the other copy by setting `running` (and its
// figures) and sees what this copy published; activate() plays a second start.
class ScriptedSession : public SessionService {
public:
    bool busThere = true;
    bool running = false;       // another copy holds the name
    QVariantMap runningFigures; // what that copy answers
    int activationsSent = 0;    // second starts that asked the other copy
    StatusSource published;     // this copy's figures, once it holds the name

    bool publish(StatusSource status) override
    {
        if (!busThere || running)
            return false;
        published = std::move(status);
        return true;
    }
    bool activateRunning() override
    {
        if (!busThere || !running)
            return false;
        ++activationsSent;
        return true;
    }
    std::optional<QVariantMap> runningStatus() override
    {
        if (!busThere || !running)
            return std::nullopt;
        return runningFigures;
    }
    // Another start asks this copy to show its window.
    void activate() { emit activationRequested(); }
};
