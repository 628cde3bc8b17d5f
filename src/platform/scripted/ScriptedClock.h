#pragma once

#include "platform/Clock.h"

// A clock that stands still until a test moves it.
class ScriptedClock : public Clock {
public:
    explicit ScriptedClock(QDateTime start = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)))
        : m_now(std::move(start))
    {
    }
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& now) { m_now = now; }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};
