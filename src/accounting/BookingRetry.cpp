#include "accounting/BookingRetry.h"

#include "accounting/ConnectionLog.h"
#include "accounting/Durations.h"
#include "accounting/ProfileFile.h"
#include "accounting/RecoveryFile.h"
#include "monitor/Context.h"
#include "monitor/MonitorState.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "support/DurableFile.h"

#include <QFile>

namespace {

const QString Title = QStringLiteral("Tarifwacht");

void logRecovered(Context& ctx, const QStringList& files, const QStringList& connections)
{
    for (const QString& connection : connections)
        AppendLogLine(NowText(ctx.platform.clock.now()) +
                      QStringLiteral(" Ausstehende Buchung nachgetragen für '") + connection +
                      QStringLiteral("' aus '") + files.join(QStringLiteral("', '")) + u'\'');
}

} // namespace

bool RetryPendingBookings(Context& ctx)
{
    PendingBookings& pending = ctx.state.pending;
    if (pending.isEmpty())
        return true;
    FileWriteError error;
    if (WriteProfileStrings(ctx.state.DataFilePath, pending.writes(), &error)) {
        const QStringList files = pending.recoveredFrom;
        const QStringList connections = pending.recoveredConnections;
        pending.clear();
        for (const QString& file : files)
            QFile::remove(file);
        logRecovered(ctx, files, connections);
        return true;
    }
    if (!pending.noticeShown) {
        pending.noticeShown = true;
        const QChar cr(13);
        ctx.platform.dialogs.notice(
            QStringLiteral("Die Verbindungsdaten lassen sich nicht in die Datei »") +
                ctx.state.DataFilePath + QStringLiteral("« schreiben: ") +
                DescribeWriteError(error) + cr + cr +
                QStringLiteral("Tarifwacht behält die Buchung und versucht es jede Sekunde "
                               "erneut, bis sie gespeichert ist."),
            Title, MessageIcon::Exclamation);
    }
    return false;
}

void BookRecoveredBookings(Context& ctx)
{
    PendingBookings& pending = ctx.state.pending;
    LoadRecoveryFiles(pending, ctx.state.DataFilePath);
    if (pending.isEmpty())
        return;
    pending.recoveredConnections = pending.connections();
    RetryPendingBookings(ctx);
}

void KeepPendingBookings(Context& ctx)
{
    if (RetryPendingBookings(ctx))
        return;
    const PendingBookings& pending = ctx.state.pending;
    const QString saved = SaveRecoveryFile(pending, ctx.state.DataFilePath);
    const QChar cr(13);
    if (!saved.isEmpty()) {
        ctx.platform.dialogs.notice(
            QStringLiteral("Die noch nicht gespeicherte Buchung liegt in der Datei »") + saved +
                QStringLiteral("« und wird beim nächsten Start nachgetragen."),
            Title, MessageIcon::Exclamation);
        return;
    }
    // Nowhere to keep it: at least the figures reach the user and the journal.
    QString values;
    for (const ProfileWrite& write : pending.writes())
        values += cr + u'[' + write.section + QStringLiteral("] ") + write.key.value_or(QString()) +
                  u'=' + write.value.value_or(QString());
    ctx.platform.dialogs.notice(
        QStringLiteral("Die Buchung ließ sich weder in die Datendatei noch in eine "
                       "Wiederherstellungsdatei schreiben und geht mit dem Programmende "
                       "verloren. Bitte tragen Sie diese Werte von Hand nach:") +
            values,
        Title, MessageIcon::Critical);
}
