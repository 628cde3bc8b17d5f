/*
 * Turns the traffic meter's counts into the window's volume reports and the online tray tip. A
 * session's volume is its received and sent bytes summed. The period's volume is the earlier
 * sessions' bytes plus the session's, and is unknown while the period's volume is not counted. Any
 * unknown volume shows as the NotKept text.
 */
#include "monitor/VolumeFigures.h"

#include "accounting/ByteText.h"
#include "accounting/ConnectionFigures.h"
#include "monitor/Context.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"

namespace {

const QString NotKept = QStringLiteral("nicht erfasst");

QString volumeText(std::optional<quint64> bytes)
{
    return bytes ? FormatBytes(*bytes) : NotKept;
}

} // namespace

std::optional<quint64> RunningSessionBytes(const MonitorState& state)
{
    const std::optional<ByteCounts> counted = state.traffic.counted();
    if (!counted)
        return std::nullopt;
    return counted->received + counted->sent;
}

std::optional<quint64> RunningPeriodBytes(const MonitorState& state)
{
    if (!state.PeriodVolumeCounted)
        return std::nullopt;
    // A session whose bytes are unknown adds none to the period, as its booking does.
    return state.period.bytesBefore + RunningSessionBytes(state).value_or(0);
}

void ShowRunningVolume(Context& ctx)
{
    ctx.view.setReport(ReportSlot::Volume, volumeText(RunningSessionBytes(ctx.state)));
    ctx.view.setReport(ReportSlot::PeriodVolume, volumeText(RunningPeriodBytes(ctx.state)));
}

void ShowStoredVolume(Context& ctx, const ConnectionFigures& figures, bool countsVolume)
{
    ctx.view.setReport(ReportSlot::Volume, volumeText(figures.lastBytes));
    ctx.view.setReport(
        ReportSlot::PeriodVolume,
        volumeText(countsVolume ? std::optional<quint64>(figures.periodBytes) : std::nullopt));
}

bool TrayTipHasVolume(const MonitorState& state)
{
    return RunningSessionBytes(state).has_value();
}

QString OnlineTrayTip(const MonitorState& state, const QString& sessionText,
                      const QString& totalText)
{
    QString tip = QStringLiteral("Tarifwacht: Mit ") + state.CurrentConnection +
                  QStringLiteral(" online seit ") + sessionText;
    const std::optional<quint64> session = RunningSessionBytes(state);
    if (session)
        tip += QStringLiteral(" - ") + FormatBytes(*session);
    tip += QStringLiteral(" - Gesamt: ") + totalText;
    // The period's volume is added only when the session's is known, so a tip never shows it
    // alone.
    if (session)
        if (const std::optional<quint64> period = RunningPeriodBytes(state))
            tip += QStringLiteral(" - ") + FormatBytes(*period);
    return tip;
}
