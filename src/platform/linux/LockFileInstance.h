#pragma once

#include "platform/SingleInstance.h"

#include <QLockFile>
#include <QString>

#include <memory>

// A lock file in the user's runtime folder, one per program folder: copies working on
// different folders may run side by side. A lock left by a killed copy is taken over.
class LockFileInstance : public SingleInstance {
public:
    explicit LockFileInstance(const QString& programFolder);
    bool acquire() override;

private:
    std::unique_ptr<QLockFile> m_lock;
};
