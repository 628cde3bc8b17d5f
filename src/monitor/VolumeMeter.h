#pragma once

#include "platform/InterfaceCounters.h"

#include <QString>

#include <optional>

// The traffic of one session on one network interface, from the interface's counters, read by
// the monitor once a tick and when the session is booked.
// Counts what it sees between samples: a counter that goes back (the interface was reset or
// brought up anew) counts from zero again, a vanished interface keeps what was counted (and
// counts from zero when it comes back), and a jump beyond what any line can carry is not
// counted.
class VolumeMeter {
public:
    // Starts counting on the interface; an empty name or unreadable counters mean the volume
    // of this session stays unknown. The counters must outlive the counting.
    void start(InterfaceCounters& counters, const QString& interfaceName, qint64 secondsNow);
    // Reads the counters once more.
    void sample(qint64 secondsNow);
    void stop() { m_interface.clear(); }
    // Counts anew from the last reading: what moves from now on is a new part's.
    void carryOn() { m_received = m_sent = 0; }

    bool known() const { return m_known; }
    quint64 received() const { return m_received; }
    quint64 sent() const { return m_sent; }
    // Both counts; none when unknown.
    std::optional<ByteCounts> counted() const;

    // More than this per second (a 400 Gbit/s line) is taken as a damaged counter.
    static constexpr quint64 MaxBytesPerSecond = 50'000'000'000ull;

private:
    quint64 countedStep(quint64 previous, quint64 current, qint64 seconds) const;

    InterfaceCounters* m_counters = nullptr;
    QString m_interface;
    bool m_known = false;
    std::optional<ByteCounts> m_last; // nothing while the interface is away
    qint64 m_lastSeconds = 0;
    quint64 m_received = 0;
    quint64 m_sent = 0;
};
