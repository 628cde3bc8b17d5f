#pragma once

#include "platform/ConnectionState.h"

#include <functional>

// A connection whose state a test sets between two ticks.
class ScriptedConnection : public ConnectionState {
public:
    ProbeMode mode = ProbeMode::ProbeNamed;
    QString name; // empty = offline
    QStringList profiles;
    QString interface; // of the running connection
    bool hangUpResult = true;
    int hangUps = 0;
    // Called inside query() when set; may throw to simulate a failing system call.
    std::function<void()> onQuery;

    ProbeMode capability() override { return mode; }
    bool query(QString* rawName) override
    {
        if (onQuery)
            onQuery();
        if (name.isEmpty())
            return false;
        if (rawName)
            *rawName = name;
        return true;
    }
    bool hangUp() override
    {
        ++hangUps;
        if (hangUpResult)
            name.clear();
        return hangUpResult;
    }
    QStringList profileNames() override { return profiles; }
    QString description() const override { return QStringLiteral("Testquelle"); }
    QString interfaceName() override { return name.isEmpty() ? QString() : interface; }
};
