#include "monitor/SessionTraffic.h"

#include "accounting/TariffPlanRule.h"
#include "monitor/Context.h"
#include "monitor/MonitorState.h"
#include "monitor/SessionPricing.h"
#include "platform/Clock.h"
#include "platform/ConnectionState.h"
#include "platform/Platform.h"

#include <optional>

namespace {

// The instants after which the running session's prices may change, by its plan.
class MarkPoints {
public:
    explicit MarkPoints(const MonitorState& state) : m_state(state) {}

    QDateTime after(const QDateTime& instant)
    {
        if (!m_rule)
            m_rule.emplace(RunningTariffPlan(m_state));
        return m_rule->nextBoundary(instant);
    }

private:
    const MonitorState& m_state;
    std::optional<TariffPlanRule> m_rule;
};

// Marks each boundary the clock has passed with the bytes of the last reading taken at or
// before it: called before the reading at `now`.
void takeMarks(Context& ctx, const QDateTime& now)
{
    MonitorState& state = ctx.state;
    const std::optional<ByteCounts> counted = state.traffic.counted();
    MarkPoints points(state);
    while (state.NextMarkAt.isValid() && state.NextMarkAt < now) {
        if (counted)
            state.volumeMarks.push_back({state.NextMarkAt, counted->received + counted->sent});
        state.NextMarkAt = points.after(state.NextMarkAt);
    }
}

} // namespace

void StartSessionTraffic(Context& ctx)
{
    MonitorState& state = ctx.state;
    state.traffic.start(ctx.platform.counters, ctx.platform.connection.interfaceName(),
                        state.SessionStart.toSecsSinceEpoch());
    state.volumeMarks.clear();
    state.NextMarkAt =
        state.traffic.known() ? MarkPoints(state).after(state.SessionStart) : QDateTime();
}

void CountSessionTraffic(Context& ctx, const QDateTime& now)
{
    takeMarks(ctx, now);
    ctx.state.traffic.sample(now.toSecsSinceEpoch());
}

void FinishSessionTraffic(Context& ctx)
{
    MonitorState& state = ctx.state;
    const QDateTime now = ctx.platform.clock.now();
    takeMarks(ctx, now);
    state.traffic.sample(now.toSecsSinceEpoch());
    // A boundary at the end itself is this mark.
    if (const std::optional<ByteCounts> counted = state.traffic.counted())
        state.volumeMarks.push_back({now, counted->received + counted->sent});
    state.NextMarkAt = QDateTime();
    // What was counted stays readable until the next session starts.
    state.traffic.stop();
}

void EndSessionTrafficAt(Context& ctx, const QDateTime& at)
{
    MonitorState& state = ctx.state;
    takeMarks(ctx, at);
    const QDateTime now = ctx.platform.clock.now();
    if (now <= at)
        state.traffic.sample(now.toSecsSinceEpoch());
    if (const std::optional<ByteCounts> counted = state.traffic.counted())
        state.volumeMarks.push_back({at, counted->received + counted->sent});
}

void ContinueSessionTraffic(Context& ctx)
{
    MonitorState& state = ctx.state;
    state.traffic.carryOn();
    state.volumeMarks.clear();
    state.NextMarkAt =
        state.traffic.known() ? MarkPoints(state).after(state.SessionStart) : QDateTime();
}
