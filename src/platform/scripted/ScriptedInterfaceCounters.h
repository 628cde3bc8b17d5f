#pragma once

#include "platform/InterfaceCounters.h"

#include <QMap>

// Interface counters a test sets; an interface missing from the map does not exist.
class ScriptedInterfaceCounters : public InterfaceCounters {
public:
    QMap<QString, ByteCounts> counters;
    int reads = 0;

    std::optional<ByteCounts> read(const QString& interfaceName) override
    {
        ++reads;
        const auto it = counters.constFind(interfaceName);
        if (it == counters.constEnd())
            return std::nullopt;
        return *it;
    }
};
