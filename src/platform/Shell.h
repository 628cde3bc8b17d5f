#pragma once

#include <QString>

#include <functional>

// Hands files, web addresses and mail addresses to the desktop's registered programs.
class Shell {
public:
    virtual ~Shell() = default;

    // showMode is the window show command: 1 a normal window, 3 a maximised one (a hint that
    // desktops without such a request ignore). The target is a file path, a web address or a
    // "mailto:" address whose subject is plain, unencoded text. True when a program was
    // started for the target.
    virtual bool open(const QString& target, int showMode) = 0;

    // Opens a text file in the user's text editor without waiting for it. The desktop may need
    // a moment to find out that it cannot: onFailure runs later, on this thread, when no
    // editor could open the file (no handler for text files, or the handler failed).
    virtual void openInEditor(const QString& path, std::function<void()> onFailure) = 0;
};
