#pragma once

#include <QString>

#include <optional>

// How much room the file system of a folder has left.
class DiskSpace {
public:
    virtual ~DiskSpace() = default;

    // Bytes the user may still write in the file system that holds the folder; nothing when
    // the system cannot say.
    virtual std::optional<qint64> available(const QString& folder) = 0;
};
