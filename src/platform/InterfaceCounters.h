#pragma once

#include <QString>

#include <optional>

// The byte counters of a network interface since it came up.
struct ByteCounts {
    quint64 received = 0;
    quint64 sent = 0;
};

// The system's traffic counters per network interface.
class InterfaceCounters {
public:
    virtual ~InterfaceCounters() = default;

    // The counters of the named interface; nothing when it does not exist (any more) or
    // cannot be read.
    virtual std::optional<ByteCounts> read(const QString& interfaceName) = 0;
};
