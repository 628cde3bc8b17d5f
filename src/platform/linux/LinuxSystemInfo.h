#pragma once

#include "platform/SystemInfo.h"

// Screen size from the toolkit; the OS version is the kernel release.
class LinuxSystemInfo : public SystemInfo {
public:
    QSize screenSize() const override;
    quint32 osVersion() const override;
    QString programFilePath() const override;
};
