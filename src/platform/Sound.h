#pragma once

#include <QString>

// Plays a wave file once. Returns at once; a machine without audio output, a file that is
// not a wave file or cannot be played: nothing plays and nothing is said.
class Sound {
public:
    virtual ~Sound() = default;
    virtual void play(const QString& path) = 0;
};
