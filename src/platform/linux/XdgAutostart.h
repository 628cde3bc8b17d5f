#pragma once

#include <QString>
#include <QStringList>

// The current user's XDG autostart entries, seen as named command lines: the entry NAME is
// the file NAME.desktop in the autostart folder. An entry that the desktop has switched off
// (Hidden=true or X-GNOME-Autostart-enabled=false) counts as absent. An entry we write keeps
// the command as given under a key of ours, so that it reads back unchanged; one we did not
// write reads back as the command of its Exec line.
class XdgAutostart {
public:
    XdgAutostart(QString folder, QString icon, QString comment);

    // $XDG_CONFIG_HOME/autostart, normally ~/.config/autostart.
    static QString defaultFolder();

    QString folder() const { return m_folder; }
    QString filePath(const QString& name) const;

    bool has(const QString& name) const;
    QString command(const QString& name) const;
    // Writes the entry as a new file renamed over the old one; failures pass silently.
    void set(const QString& name, const QString& command);
    // Removes an entry that is on; one that is off or missing stays as it is.
    void remove(const QString& name);

    // A command line as the registry holds it, as a program and its arguments. The program
    // is a double-quoted path, else the longest run of words up to a blank that names an
    // existing file (a path with blanks is stored unquoted), else the first word.
    static QStringList splitCommand(const QString& command);

private:
    bool validName(const QString& name) const;

    QString m_folder;
    QString m_icon;
    QString m_comment;
};
