#pragma once

#include "platform/Shell.h"

#include <QUrl>

// Opens targets with the desktop's registered programs (xdg-open); never a shell command
// line, so no target can become a command. The desktop has no show-mode request: it is
// ignored.
class DesktopShell : public Shell {
public:
    // launcher is the program that opens a file with the desktop's handler for its type.
    explicit DesktopShell(QString launcher = QStringLiteral("xdg-open"));

    bool open(const QString& target, int showMode) override;
    void openInEditor(const QString& path, std::function<void()> onFailure) override;

    // The address handed to the desktop for a target; invalid when there is none. A mail
    // subject is plain text: it is encoded whole, so that "&", "#" or "%" in it reach the
    // mail program as part of the subject.
    static QUrl urlFor(const QString& target);

private:
    QString m_launcher;
};
