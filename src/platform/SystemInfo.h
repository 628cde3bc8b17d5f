#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // Size of the primary screen in pixels.
    virtual QSize screenSize() const = 0;
    // The operating system's version packed as major << 24 | minor << 16 | build.
    virtual quint32 osVersion() const = 0;
    // The real path of the running executable.
    virtual QString programFilePath() const = 0;
};
