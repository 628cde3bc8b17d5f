/*
 * Runs the main window's tick each second: the banner pointer frame and scroll steps first, then
 * MonitorTick, then the ticked signal. Once the state reports a failed tick, the next timeout
 * stops the timer. A tick that starts while one is under way returns at once.
 */
#include "monitor/TickTimer.h"

#include "monitor/Banner.h"
#include "monitor/Context.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "monitor/MonitorTick.h"
#include "support/ErrorReport.h"

#include <QScopeGuard>

TickTimer::TickTimer(Context& ctx, QObject* parent) : QObject(parent), m_ctx(ctx)
{
    m_timer.setInterval(1000);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TickTimer::Tick_Timer);
}

void TickTimer::setEnabled(bool enabled)
{
    if (enabled)
        m_timer.start();
    else
        m_timer.stop();
}

void TickTimer::Tick_Timer()
{
    // The failure's report is open and the program ends with it.
    if (m_ctx.state.TickFailed) {
        m_timer.stop();
        return;
    }
    // A sound lets pending events run inside the tick: never a second tick inside the first.
    if (m_ticking)
        return;
    m_ticking = true;
    const auto done = qScopeGuard([this] { m_ticking = false; });
    OperationCode& operation = m_ctx.errorReport.operation();
    operation.set(9000);
    // 4096 is a multiple of 4, so the wrap from 4095 to 0 keeps the pattern: frame 0 is set for
    // one tick and frame 1 holds for the next three.
    m_pointerTicks = (m_pointerTicks + 1) % 4096;
    operation.set(9010);
    if (m_pointerTicks % 4 == 0)
        m_ctx.view.setBannerPointerFrame(0);
    else if (m_pointerTicks % 4 == 1)
        m_ctx.view.setBannerPointerFrame(1);
    operation.set(9020);
    m_scrollTicks = (m_scrollTicks + 1) % 4;
    operation.set(9030);
    if (m_scrollTicks == 1)
        ScrollBanner(m_ctx);
    operation.set(9040);
    MonitorTick(m_ctx);
    operation.set(9099);
    emit ticked();
}
