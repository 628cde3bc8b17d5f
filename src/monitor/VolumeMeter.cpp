#include "monitor/VolumeMeter.h"

#include <algorithm>

void VolumeMeter::start(InterfaceCounters& counters, const QString& interfaceName,
                        qint64 secondsNow)
{
    m_counters = &counters;
    m_interface = interfaceName;
    m_received = m_sent = 0;
    m_lastSeconds = secondsNow;
    m_last = interfaceName.isEmpty() ? std::nullopt : m_counters->read(interfaceName);
    m_known = m_last.has_value();
    if (!m_known)
        m_interface.clear();
}

quint64 VolumeMeter::countedStep(quint64 previous, quint64 current, qint64 seconds) const
{
    // Back below the last value: the counter began anew, so all it shows is new traffic.
    const quint64 step = current >= previous ? current - previous : current;
    const quint64 limit = MaxBytesPerSecond * quint64(std::max<qint64>(seconds, 1) + 1);
    return step <= limit ? step : 0;
}

void VolumeMeter::sample(qint64 secondsNow)
{
    if (m_interface.isEmpty())
        return;
    const std::optional<ByteCounts> now = m_counters->read(m_interface);
    const qint64 seconds = secondsNow - m_lastSeconds;
    m_lastSeconds = secondsNow;
    if (!now) {
        m_last.reset();
        return;
    }
    if (!m_last) {
        // The interface is back: brought up anew, its counters began at zero in this session.
        m_last = ByteCounts{};
    }
    m_received += countedStep(m_last->received, now->received, seconds);
    m_sent += countedStep(m_last->sent, now->sent, seconds);
    m_last = now;
}

std::optional<ByteCounts> VolumeMeter::counted() const
{
    if (!m_known)
        return std::nullopt;
    return ByteCounts{m_received, m_sent};
}
