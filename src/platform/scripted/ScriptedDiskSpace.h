#pragma once

#include "platform/DiskSpace.h"

// Free space a test sets; nothing: the system cannot say.
class ScriptedDiskSpace : public DiskSpace {
public:
    std::optional<qint64> bytes = qint64(1) << 40;

    std::optional<qint64> available(const QString&) override { return bytes; }
};
