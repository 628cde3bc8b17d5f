#include "accounting/ConnectionStore.h"

#include "accounting/BookingRetry.h"
#include "accounting/NumberText.h"
#include "accounting/ProfileFile.h"
#include "monitor/CommandGuard.h"
#include "monitor/ConnectionList.h"
#include "monitor/Context.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "support/PlainNumber.h"
#include "support/TextTemplates.h"

namespace {

QString connectionName(Context& ctx, const QString& connection)
{
    return connection.isEmpty() ? ctx.state.CurrentConnection : connection;
}

} // namespace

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
    if (const auto pending = ctx.state.pending.value(name, key))
        return *pending;
    return ReadProfileString(ConnectionSection(name), key, defaultValue, ctx.state.DataFilePath);
}

void WriteConnectionValue(Context& ctx, const QString& key, const QString& value,
                          const QString& connection)
{
    WriteConnectionValues(ctx, connection, {{key, value}});
}

void WriteConnectionValues(Context& ctx, const QString& connection,
                           const std::vector<std::pair<QString, QString>>& values)
{
    // Through the pending values, so that an earlier failed write goes along with this one
    // and a failure of this one is kept.
    const QString name = connectionName(ctx, connection);
    for (const auto& [key, value] : values)
        ctx.state.pending.set(name, key, value);
    RetryPendingBookings(ctx);
}

QString SelectedConnection(Context& ctx)
{
    const int index = ctx.view.selectedConnectionIndex();
    return index < 0 ? QString() : ctx.view.connectionText(index);
}

void LoadConnectionSettings(Context& ctx)
{
    const QString c = SelectedConnection(ctx);
    Tariff& tariff = ctx.state.tariff;
    tariff.CostsPerMinute = ValZR(ReadConnectionValue(ctx, "CostsPerMinute", "0", c));
    tariff.SecondsPerUnit = ValZR(ReadConnectionValue(ctx, "SecondsPerUnit", "1", c));
    if (tariff.SecondsPerUnit == 0)
        tariff.SecondsPerUnit = 1;
    tariff.CostsOfConnection = LocaleNumber(ReadConnectionValue(ctx, "CostsOfConnection", "0", c));
    ctx.state.PeriodCosts = LocaleNumber(ReadConnectionValue(ctx, "TotalCosts", "0", c));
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
    if (answer != MessageAnswer::Yes || !BtnAllowed(ctx))
        return;
    // What was still to be written for it goes with the record.
    ctx.state.pending.drop(c);
    RemoveProfileSection(ConnectionSection(c), ctx.state.DataFilePath);
    // Every entry of that record goes: a second header of the same name is gone with it.
    for (int i = ctx.view.connectionCount() - 1; i >= 0; --i) {
        if (SameConnection(ctx.view.connectionText(i), c))
            ctx.view.removeConnection(i);
    }
    if (ctx.view.connectionCount() > 0)
        SelectConnection(ctx, 0);
}
