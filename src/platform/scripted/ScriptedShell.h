/*
 * Records each opened target with its show mode and each file handed to the editor; succeed sets
 * every result, and when it is false openInEditor calls onFailure before returning.
 */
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
    void openInEditor(const QString& path, std::function<void()> onFailure) override
    {
        edited << path;
        if (!succeed)
            onFailure();
    }
};
