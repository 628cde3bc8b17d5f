#include "platform/linux/XdgAutostart.h"

#include "platform/linux/DesktopEntry.h"
#include "support/DurableFile.h"
#include "support/FileRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>
#include <utility>

namespace {

// Our mark on an entry, holding the command as it was given.
const QString kCommandKey = QStringLiteral("X-Tarifwacht-Command");

// An entry is a few hundred bytes; anything that is no regular file of sane size counts as
// unreadable, so a FIFO or a link to a device in its place can neither stop nor flood the start.
constexpr qint64 MaxEntrySize = 64 * 1024;

std::optional<DesktopEntry> readEntry(const QString& path)
{
    QByteArray bytes;
    int error = 0;
    if (!ReadRegularFile(path, MaxEntrySize, &bytes, &error))
        return std::nullopt;
    return DesktopEntry::parse(bytes);
}

bool isOn(const DesktopEntry& entry)
{
    return entry.value(QStringLiteral("Hidden")) != u"true" &&
           entry.value(QStringLiteral("X-GNOME-Autostart-enabled")) != u"false";
}

// Arguments after the program: split at blanks, double quotes keep blanks together.
QStringList splitArguments(QStringView text)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool inQuotes = false;
    for (const QChar c : text) {
        if (c == u'"') {
            inQuotes = !inQuotes;
            inArgument = true;
        } else if (c == u' ' && !inQuotes) {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.append(current);
    return arguments;
}

// The arguments as one command line; those holding a blank in double quotes.
QString joinCommand(const QStringList& arguments)
{
    QStringList parts;
    for (const QString& argument : arguments)
        parts.append(argument.contains(u' ') || argument.isEmpty() ? u'"' + argument + u'"'
                                                                   : argument);
    return parts.join(u' ');
}

} // namespace

XdgAutostart::XdgAutostart(QString folder, QString icon, QString comment)
    : m_folder(std::move(folder)), m_icon(std::move(icon)), m_comment(std::move(comment))
{
}

QString XdgAutostart::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart");
}

bool XdgAutostart::validName(const QString& name) const
{
    // A name is a file name in the folder, never a way out of it.
    return !m_folder.isEmpty() && !name.isEmpty() && !name.contains(u'/') &&
           !name.contains(QChar(0)) && name != u"." && name != u"..";
}

QString XdgAutostart::filePath(const QString& name) const
{
    return m_folder + u'/' + name + QStringLiteral(".desktop");
}

bool XdgAutostart::has(const QString& name) const
{
    if (!validName(name))
        return false;
    const std::optional<DesktopEntry> entry = readEntry(filePath(name));
    return entry && isOn(*entry);
}

QString XdgAutostart::command(const QString& name) const
{
    if (!validName(name))
        return QString();
    const std::optional<DesktopEntry> entry = readEntry(filePath(name));
    if (!entry || !isOn(*entry))
        return QString();
    if (entry->contains(kCommandKey))
        return entry->value(kCommandKey);
    return joinCommand(DesktopEntry::execArguments(entry->value(QStringLiteral("Exec"))));
}

void XdgAutostart::set(const QString& name, const QString& command)
{
    if (!validName(name))
        return;
    DesktopEntry entry;
    entry.set(QStringLiteral("Type"), QStringLiteral("Application"));
    entry.set(QStringLiteral("Name"), name);
    if (!m_comment.isEmpty())
        entry.set(QStringLiteral("Comment"), m_comment);
    QStringList arguments = splitCommand(command);
    // GLib looks for the program before it turns %% into %, so it never finds one whose path
    // holds a %; env finds it, the path being one of its arguments.
    if (!arguments.isEmpty() && arguments.first().contains(u'%'))
        arguments.prepend(QStringLiteral("/usr/bin/env"));
    entry.set(QStringLiteral("Exec"), DesktopEntry::execLine(arguments));
    if (!m_icon.isEmpty())
        entry.set(QStringLiteral("Icon"), m_icon);
    entry.set(QStringLiteral("Terminal"), QStringLiteral("false"));
    entry.set(QStringLiteral("X-GNOME-Autostart-enabled"), QStringLiteral("true"));
    entry.set(kCommandKey, command);
    QDir().mkpath(m_folder);
    ReplaceFileDurably(filePath(name), entry.toText());
}

void XdgAutostart::remove(const QString& name)
{
    if (has(name))
        QFile::remove(filePath(name));
}

QStringList XdgAutostart::splitCommand(const QString& command)
{
    const QString text = command.trimmed();
    if (text.startsWith(u'"')) {
        const qsizetype close = text.indexOf(u'"', 1);
        if (close > 0)
            return QStringList{text.mid(1, close - 1)} +
                   splitArguments(QStringView(text).mid(close + 1));
    }
    for (qsizetype end = text.size(); end > 0; end = text.lastIndexOf(u' ', end - 1)) {
        const QString program = text.left(end);
        if (QFileInfo(program).isFile())
            return QStringList{program} + splitArguments(QStringView(text).mid(end));
    }
    return splitArguments(text);
}
