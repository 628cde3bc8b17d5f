#pragma once

#include "platform/SingleInstance.h"

#include <QString>

// A lock on the file "Tarifwacht.lock" in the program folder itself, so that two copies on
// one folder exclude each other whatever their environment. The kernel drops the lock when
// its process ends, also by a kill, so a lock never outlives its copy; and it needs no byte
// of free space, so a full disk does not pass for a running copy.
class LockFileInstance : public SingleInstance {
public:
    explicit LockFileInstance(const QString& programFolder);
    ~LockFileInstance() override;
    LockFileInstance(const LockFileInstance&) = delete;
    LockFileInstance& operator=(const LockFileInstance&) = delete;

    bool acquire() override;

private:
    QString m_path;
    int m_fd = -1;
};
