#include "accounting/ConnectionLog.h"

#include "monitor/Context.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/Shell.h"
#include "support/Paths.h"

#include <QFile>

QString LogFilePath()
{
    return AppFolder() + QStringLiteral("Application.log");
}

void AppendLogLine(const QString& line)
{
    // A connection name comes from outside: a line break in it must not start a line of its own.
    QString safe = line;
    for (QChar& c : safe)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u' ';
    QFile log(LogFilePath());
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    log.write((safe + QStringLiteral("\r\n")).toUtf8());
}

void ShowLog(Context& ctx)
{
    const QString path = LogFilePath();
    if (ctx.platform.shell.openInEditor(path))
        return;
    ctx.platform.dialogs.messageBox(
        QStringLiteral("Der Editor konnte die Datei »") + path + QStringLiteral("« nicht öffnen."),
        QStringLiteral("Tarifwacht"), MessageIcon::Critical, MessageButtons::Ok, MessageAnswer::Ok);
}
