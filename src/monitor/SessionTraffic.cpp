#include "monitor/SessionTraffic.h"

#include "monitor/Context.h"
#include "monitor/MonitorState.h"
#include "platform/Clock.h"
#include "platform/ConnectionState.h"
#include "platform/Platform.h"

void StartSessionTraffic(Context& ctx)
{
    ctx.state.traffic.start(ctx.platform.counters, ctx.platform.connection.interfaceName(),
                            ctx.state.SessionStart.toSecsSinceEpoch());
}

void CountSessionTraffic(Context& ctx, const QDateTime& now)
{
    ctx.state.traffic.sample(now.toSecsSinceEpoch());
}

void FinishSessionTraffic(Context& ctx)
{
    ctx.state.traffic.sample(ctx.platform.clock.now().toSecsSinceEpoch());
    // What was counted stays readable until the next session starts.
    ctx.state.traffic.stop();
}
