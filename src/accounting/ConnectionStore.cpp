#include "accounting/ConnectionStore.h"

#include "accounting/BookingRetry.h"
#include "accounting/ConnectionLog.h"
#include "accounting/Durations.h"
#include "accounting/NumberText.h"
#include "accounting/PendingEvent.h"
#include "accounting/ProfileFile.h"
#include "accounting/TariffRead.h"
#include "monitor/CommandGuard.h"
#include "monitor/ConnectionList.h"
#include "monitor/Context.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "support/FileRead.h"
#include "support/PlainNumber.h"
#include "support/TextTemplates.h"

namespace {

QString connectionName(Context& ctx, const QString& connection)
{
    return connection.isEmpty() ? ctx.state.CurrentConnection : connection;
}

void tellUnreadable(Context& ctx, int code)
{
    const QChar cr(13);
    ctx.platform.dialogs.notice(
        QStringLiteral("Die Verbindungsdaten in der Datei »") + ctx.state.DataFilePath +
            QStringLiteral("« lassen sich nicht lesen: ") + DescribeReadError(code) + cr + cr +
            QStringLiteral("Tarifwacht zeigt die zuletzt gelesenen Werte und ändert die Datei "
                           "nicht, bis sie wieder lesbar ist. Was bis dahin gebucht wird, trägt "
                           "es dann nach."),
        QStringLiteral("Tarifwacht"), MessageIcon::Exclamation);
}

} // namespace

std::shared_ptr<const ProfileParse> LookAtDataFile(Context& ctx)
{
    DataFileState& data = ctx.state.dataFile;
    int error = 0;
    std::shared_ptr<const ProfileParse> profile = ReadProfileFile(ctx.state.DataFilePath, &error);
    data.readError = error;
    if (profile) {
        data.lastKnown = profile;
        data.readNoticeShown = false;
        return profile;
    }
    if (!data.readNoticeShown) {
        data.readNoticeShown = true;
        tellUnreadable(ctx, error);
    }
    return data.lastKnown;
}

bool DataFileReadable(const Context& ctx)
{
    return ctx.state.dataFile.readError == 0;
}

bool RecordKnown(Context& ctx, const QString& connection)
{
    const std::shared_ptr<const ProfileParse> profile = LookAtDataFile(ctx);
    return DataFileReadable(ctx) ||
           (profile && ReadProfileSection(*profile, ConnectionSection(connection)));
}

QString ConnectionSection(const QString& connection)
{
    return QStringLiteral("Connections\\") + connection;
}

bool SameConnection(const QString& a, const QString& b)
{
    return SameProfileName(ConnectionSection(a), ConnectionSection(b));
}

qsizetype IndexOfConnection(const QStringList& names, const QString& connection)
{
    return IndexOfSameProfileName(names, ConnectionSection(QString()), connection);
}

QString ReadConnectionValue(Context& ctx, const QString& key, const QString& defaultValue,
                            const QString& connection)
{
    const QString name = connectionName(ctx, connection);
    const QString section = ConnectionSection(name);
    const std::shared_ptr<const ProfileParse> profile = LookAtDataFile(ctx);
    if (!ctx.state.pending.has(name))
        return ReadProfileString(section, key, defaultValue, profile.get());
    const std::optional<RecordValues> record = ctx.state.pending.applied(
        name, profile ? ReadProfileSection(*profile, section) : std::nullopt);
    const std::optional<QString> value = record ? record->value(key) : std::nullopt;
    return value ? *value : ReadProfileString(section, key, defaultValue, nullptr);
}

void WriteConnectionValue(Context& ctx, const QString& key, const QString& value,
                          const QString& connection)
{
    WriteConnectionValues(ctx, connection, {{key, value}});
}

void WriteConnectionValues(Context& ctx, const QString& connection,
                           const std::vector<std::pair<QString, QString>>& values)
{
    // Through the pending events, so that an earlier failed write goes along with this one
    // and a failure of this one is kept.
    const QString name = connectionName(ctx, connection);
    for (const auto& [key, value] : values)
        ctx.state.pending.set(name, key, value);
    RetryPendingBookings(ctx);
}

void RecordEvent(Context& ctx, PendingEvent event)
{
    event.connection = connectionName(ctx, event.connection);
    ctx.state.pending.add(std::move(event));
    RetryPendingBookings(ctx);
}

QString SelectedConnection(Context& ctx)
{
    const int index = ctx.view.selectedConnectionIndex();
    return index < 0 ? QString() : ctx.view.connectionText(index);
}

void LoadTariffAndCosts(Context& ctx, const QString& connection)
{
    ctx.state.tariff = ReadTariff([&](const QString& key, const QString& defaultValue) {
        return ReadConnectionValue(ctx, key, defaultValue, connection);
    });
    ctx.state.TariffConnection = connectionName(ctx, connection);
    ctx.state.PeriodCosts = LocaleNumber(ReadConnectionValue(ctx, "TotalCosts", "0", connection));
}

void LoadConnectionSettings(Context& ctx)
{
    const QString c = SelectedConnection(ctx);
    // Unknown is not zero: another look at the file, once it can be read, loads them.
    if (!RecordKnown(ctx, c))
        return;
    LoadTariffAndCosts(ctx, c);
    ctx.state.AlarmSeconds = LocaleNumber(ReadConnectionValue(ctx, "WakeUpTime", "0", c));
}

void SaveTariff(Context& ctx, const QString& c)
{
    const Tariff& tariff = ctx.state.tariff;
    WriteConnectionValues(ctx, c,
                          {{"CostsPerMinute", NumberText(tariff.CostsPerMinute)},
                           {"SecondsPerUnit", NumberText(tariff.SecondsPerUnit)},
                           {"CostsOfConnection", NumberText(tariff.CostsOfConnection)}});
}

void DeleteConnectionRecord(Context& ctx)
{
    const QString c = SelectedConnection(ctx);
    const QString question = FormatText(
        QStringLiteral("Möchten Sie das Protokoll Ihrer Verbindungen über \\n'%1' wirklich "
                       "komplett löschen?\\n\\n(Bitte beachten Sie, dass dies nur dann möglich "
                       "ist,\\nwenn der betreffende Provider bereits aus dem \\nDfü-Netzwerk "
                       "gelöscht wurde.)"),
        {c});
    const MessageAnswer answer = ctx.platform.dialogs.messageBox(
        question, QStringLiteral("Tarifwacht"), MessageIcon::Question, MessageButtons::YesNo,
        MessageAnswer::No);
    // The record named in the question, and only while still offline: a connection that came
    // up meanwhile has been selected and must keep its entry and its tariff.
    if (answer != MessageAnswer::Yes || !BtnAllowed(ctx) || c.isEmpty())
        return;
    // What was still to be written for it goes with the record: every session it holds ended
    // before the deletion (there is none while online), so the user deleted them too.
    if (const int dropped = ctx.state.pending.drop(c); dropped > 0)
        AppendLogLine(NowText(ctx.platform.clock.now()) +
                      QStringLiteral(" Ausstehende Buchung verworfen für '") + c +
                      QStringLiteral("': der Eintrag wurde gelöscht (") + QString::number(dropped) +
                      QStringLiteral(" Sitzungen)"));
    PendingEvent deletion;
    deletion.kind = PendingEvent::Kind::Delete;
    deletion.connection = c;
    RecordEvent(ctx, std::move(deletion));
    // Every entry of that record goes: a second header of the same name is gone with it.
    for (int i = ctx.view.connectionCount() - 1; i >= 0; --i) {
        if (SameConnection(ctx.view.connectionText(i), c))
            ctx.view.removeConnection(i);
    }
    if (ctx.view.connectionCount() > 0)
        SelectConnection(ctx, 0);
}
