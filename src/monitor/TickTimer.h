#pragma once

#include <QObject>
#include <QTimer>

struct Context;

// The once-a-second timer of the main window: the banner's pointer and scroll steps, then
// the monitor tick.
class TickTimer : public QObject {
    Q_OBJECT
public:
    explicit TickTimer(Context& ctx, QObject* parent = nullptr);

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_timer.isActive(); }

    // One tick, as the timer runs it.
    void Tick_Timer();

signals:
    // After a tick's monitor step: work that may wait until the program shows and ticks.
    void ticked();

private:
    Context& m_ctx;
    QTimer m_timer;
    int m_pointerTicks = 0;
    int m_scrollTicks = 0;
    bool m_ticking = false; // a tick is under way
};
