#pragma once

#include "platform/ConnectionState.h"

// Stands for a connection-state source that cannot be used, so that start-up can name it
// in its message and end.
class UnavailableConnection : public ConnectionState {
public:
    explicit UnavailableConnection(QString description) : m_description(std::move(description)) {}

    ProbeMode capability() override { return ProbeMode::ProbeUnavailable; }
    bool query(QString*) override { return false; }
    bool hangUp() override { return false; }
    QStringList profileNames() override { return {}; }
    QString description() const override { return m_description; }

private:
    QString m_description;
};
