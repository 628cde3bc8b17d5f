#pragma once

#include "platform/Shell.h"

#include <QStringList>

class ScriptedShell : public Shell {
public:
    bool succeed = true;
    QStringList opened; // targets, in order
    QList<int> showModes;
    QStringList edited; // files handed to the editor

    bool open(const QString& target, int showMode) override
    {
        opened << target;
        showModes << showMode;
        return succeed;
    }
    bool openInEditor(const QString& path) override
    {
        edited << path;
        return succeed;
    }
};
