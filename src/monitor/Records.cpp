/*
 * Resolves connection names and passes record reads and writes through to the context's ledger; it
 * also loads tariff, period costs and alarm threshold into the monitor state. Every call routed
 * through ConnectionName treats an empty name as the current connection.
 */
#include "monitor/Records.h"

#include "accounting/Ledger.h"
#include "accounting/NumberText.h"
#include "monitor/Context.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "monitor/PlanFaults.h"
#include "support/PlainNumber.h"

QString ConnectionName(const Context& ctx, const QString& connection)
{
    return connection.isEmpty() ? ctx.state.CurrentConnection : connection;
}

bool DataFileReadable(const Context& ctx)
{
    return ctx.ledger.readable();
}

bool RecordKnown(Context& ctx, const QString& connection)
{
    return ctx.ledger.recordKnown(connection);
}

QString ReadConnectionValue(Context& ctx, const QString& key, const QString& defaultValue,
                            const QString& connection)
{
    return ctx.ledger.read(ConnectionName(ctx, connection), key, defaultValue);
}

void WriteConnectionValue(Context& ctx, const QString& key, const QString& value,
                          const QString& connection)
{
    WriteConnectionValues(ctx, connection, {{key, value}});
}

void WriteConnectionValues(Context& ctx, const QString& connection,
                           const std::vector<std::pair<QString, QString>>& values)
{
    ctx.ledger.write(ConnectionName(ctx, connection), values);
}

QString SelectedConnection(Context& ctx)
{
    const int index = ctx.view.selectedConnectionIndex();
    // A negative index means no row is selected. The empty name returned then resolves to the
    // current connection in the record calls above.
    return index < 0 ? QString() : ctx.view.connectionText(index);
}

void LoadTariffAndCosts(Context& ctx, const QString& connection)
{
    const QString name = ConnectionName(ctx, connection);
    ctx.state.plan = ctx.ledger.tariffPlan(name);
    // The tariff by time is held apart from the plan so it can change on its own.
    // RunningTariffPlan puts it back when a session is priced.
    ctx.state.tariff = ctx.state.plan.time;
    TellPlanFaults(ctx, name, ctx.state.plan);
    ctx.state.TariffConnection = name;
    ctx.state.PeriodCosts = LocaleNumber(ctx.ledger.read(name, "TotalCosts", "0"));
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

void SaveTariff(Context& ctx, const QString& connection)
{
    ctx.ledger.saveTariff(ConnectionName(ctx, connection), ctx.state.tariff);
}
