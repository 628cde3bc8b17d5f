#pragma once

#include <QString>

// Hands files, web addresses and mail addresses to the desktop's registered programs.
class Shell {
public:
    virtual ~Shell() = default;

    // showMode 0 is a normal window, 3 a maximised one (a hint; desktops may ignore it).
    // True when a program was started for the target.
    virtual bool open(const QString& target, int showMode) = 0;

    // Opens a text file in the user's text editor; true when the editor was started.
    virtual bool openInEditor(const QString& path) = 0;
};
