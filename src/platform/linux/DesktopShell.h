#pragma once

#include "platform/Shell.h"

// Opens targets with the desktop's registered programs (xdg-open); never a shell command
// line, so no target can become a command.
class DesktopShell : public Shell {
public:
    bool open(const QString& target, int showMode) override;
    bool openInEditor(const QString& path) override;
};
