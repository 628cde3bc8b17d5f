#pragma once

#include "platform/Sound.h"

#include <QStringList>

#include <functional>

// Records what was played.
class ScriptedSound : public Sound {
public:
    QStringList played;
    std::function<void()> onPlay; // runs inside play() when set

    void play(const QString& path) override
    {
        played << path;
        if (onPlay)
            onPlay();
    }
};
