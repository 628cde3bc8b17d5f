#pragma once

#include "platform/DiskSpace.h"

// The free space as statvfs reports it for an unprivileged user.
class StatvfsDiskSpace : public DiskSpace {
public:
    std::optional<qint64> available(const QString& folder) override;
};
