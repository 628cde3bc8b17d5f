#include "accounting/TariffPlanRule.h"

#include "accounting/TimeTariffRule.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Ten years: longer is a damaged record, whose zones are not walked.
constexpr double MostPlacedSeconds = 10 * 366 * 86400.0;

// Blocks beyond this many bytes are one block: every real figure fits, and the arithmetic
// stays within 64 bits.
constexpr double MostBlockBytes = 9007199254740992.0; // 2^53

// The date and clock time in the time representation of `like`.
QDateTime sameClock(const QDate& date, const QTime& time, const QDateTime& like)
{
    switch (like.timeSpec()) {
    case Qt::TimeZone:
        return QDateTime(date, time, like.timeZone());
    case Qt::OffsetFromUTC:
        return QDateTime(date, time, Qt::OffsetFromUTC, like.offsetFromUtc());
    default:
        return QDateTime(date, time, like.timeSpec());
    }
}

// Adds the terms unit price × count over the zones used, the first taken as it is (as the
// tariff by time takes its one term); 0 where no zone costs anything.
class ZoneSum {
public:
    void add(double term)
    {
        m_sum = m_any ? m_sum + term : term;
        m_any = true;
    }
    double sum() const { return m_any ? m_sum : 0.0; }

private:
    double m_sum = 0;
    bool m_any = false;
};

} // namespace

bool TariffPlanRule::placeable(const SessionFacts& session) const
{
    const double s = std::nearbyint(session.seconds);
    return session.start.isValid() && s >= 0 && s <= MostPlacedSeconds;
}

std::vector<QDate> TariffPlanRule::passDays(const SessionFacts& session) const
{
    std::vector<QDate> days;
    if (!m_plan.hasDayPasses() || !placeable(session))
        return days;
    const qint64 s = qint64(std::nearbyint(session.seconds));
    // The day of the last second online: a session that ends at midnight is not online on
    // the next day.
    const QDate last = session.start.addSecs(std::max<qint64>(s - 1, 0)).date();
    int passes = session.period.passes;
    for (QDate day = session.start.date(); day <= last; day = day.addDays(1)) {
        if (day == session.period.lastPassDay)
            continue;
        if (m_plan.DayPassMax > 0 && passes >= m_plan.DayPassMax)
            break;
        days.push_back(day);
        ++passes;
    }
    return days;
}

TariffPlanRule::Zone TariffPlanRule::zoneAt(const QDateTime& instant,
                                            const std::vector<QDate>& covered) const
{
    if (!instant.isValid())
        return {};
    if (std::find(covered.begin(), covered.end(), instant.date()) != covered.end())
        return {true, -1};
    for (std::size_t i = 0; i < m_plan.windows.size(); ++i)
        if (m_plan.windows[i].contains(instant))
            return {false, int(i)};
    return {};
}

QDateTime TariffPlanRule::nextBoundary(const QDateTime& after) const
{
    if (!m_plan.dependsOnTime() || !after.isValid())
        return {};
    // Midnight changes the day of the week and the pass; every edge lies before it.
    QDateTime next = sameClock(after.date().addDays(1), QTime(0, 0), after);
    for (const TimeWindow& window : m_plan.windows) {
        for (int minute : {window.from, window.to}) {
            if (minute >= TimeWindow::MinutesPerDay)
                continue;
            const QDateTime edge = sameClock(after.date(), QTime(minute / 60, minute % 60), after);
            if (edge.isValid() && edge > after && edge < next)
                next = edge;
        }
    }
    return next;
}

double TariffPlanRule::timePart(const SessionFacts& session,
                                const std::vector<QDate>& covered) const
{
    const Tariff& tariff = m_plan.time;
    const double units = StartedUnits(session.seconds, tariff.SecondsPerUnit);
    const double step =
        std::nearbyint(tariff.SecondsPerUnit) == 0 ? 1 : std::nearbyint(tariff.SecondsPerUnit);
    if (!m_plan.dependsOnTime() || !placeable(session) || step < 0 || units <= 0)
        return tariff.SecondsPerUnit * (tariff.CostsPerMinute / 60.0) * units;

    // Units counted per zone, walking from boundary to boundary: [0] the base prices, [i + 1]
    // window i; units on a covered day cost nothing and are not counted.
    std::vector<double> counts(m_plan.windows.size() + 1, 0.0);
    const qint64 unitSeconds = qint64(step);
    const qint64 total = qint64(units);
    qint64 unit = 0;
    while (unit < total) {
        const QDateTime begins = session.start.addSecs(unit * unitSeconds);
        const Zone zone = zoneAt(begins, covered);
        const QDateTime boundary = nextBoundary(begins);
        qint64 until = total;
        if (boundary.isValid()) {
            const qint64 offset = session.start.secsTo(boundary);
            // The first unit that begins at or after the boundary.
            until = std::min(total, (offset + unitSeconds - 1) / unitSeconds);
        }
        until = std::max(until, unit + 1);
        if (!zone.free)
            counts[std::size_t(zone.window + 1)] += double(until - unit);
        unit = until;
    }
    ZoneSum sum;
    for (std::size_t z = 0; z < counts.size(); ++z) {
        if (counts[z] == 0)
            continue;
        const double perMinute =
            z == 0 ? tariff.CostsPerMinute : m_plan.windows[z - 1].costsPerMinute;
        sum.add(tariff.SecondsPerUnit * (perMinute / 60.0) * counts[z]);
    }
    return sum.sum();
}

double TariffPlanRule::volumePart(const SessionFacts& session,
                                  const std::vector<QDate>& covered) const
{
    quint64 volume = 0;
    if (session.bytes)
        volume = session.bytes->received + session.bytes->sent;
    else if (!session.marks.empty())
        volume = session.marks.back().bytes;

    // What the bundle still holds, in whole bytes.
    const double bundle = std::floor(m_plan.BundleMB * BytesPerMB);
    const double left = std::clamp(bundle - double(session.period.bytesBefore), 0.0,
                                   double(std::numeric_limits<quint64>::max() / 2));
    const quint64 included = std::min<quint64>(quint64(left), volume);
    if (volume == included)
        return 0.0;

    double blockBytes = std::nearbyint(m_plan.KBPerUnit * BytesPerKB);
    // A block that rounds to no byte is counted by the byte.
    if (!(blockBytes >= 1))
        blockBytes = 1;
    const quint64 block = quint64(std::min(blockBytes, MostBlockBytes));
    // The blocks that begin before the byte at that position (counted from 0) was moved.
    const auto blocksBefore = [&](quint64 position) -> quint64 {
        if (position <= included)
            return 0;
        const quint64 charged = position - included;
        return charged / block + (charged % block != 0 ? 1 : 0);
    };

    // The stretches of the session's bytes, each with the instant it began at.
    std::vector<VolumeMark> stretches{{session.start, 0}};
    for (const VolumeMark& mark : session.marks) {
        // Counters read out of order or beyond the total are held to them.
        const quint64 bytes = std::clamp(mark.bytes, stretches.back().bytes, volume);
        stretches.push_back({mark.instant, bytes});
    }
    const bool placed = m_plan.dependsOnTime() && placeable(session);
    std::vector<double> counts(m_plan.windows.size() + 1, 0.0);
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        const quint64 from = stretches[i].bytes;
        const quint64 to = i + 1 < stretches.size() ? stretches[i + 1].bytes : volume;
        const quint64 blocks = blocksBefore(to) - blocksBefore(from);
        if (blocks == 0)
            continue;
        const Zone zone = placed ? zoneAt(stretches[i].instant, covered) : Zone{};
        if (!zone.free)
            counts[std::size_t(zone.window + 1)] += double(blocks);
    }
    ZoneSum sum;
    for (std::size_t z = 0; z < counts.size(); ++z) {
        if (counts[z] == 0)
            continue;
        const double perMB = z == 0 ? m_plan.CostsPerMB : m_plan.windows[z - 1].costsPerMB;
        sum.add(m_plan.KBPerUnit * (perMB / BytesPerKB) * counts[z]);
    }
    return sum.sum();
}

SessionPrice TariffPlanRule::price(const SessionFacts& session) const
{
    const std::vector<QDate> passes = passDays(session);
    std::vector<QDate> covered = passes;
    if (m_plan.hasDayPasses() && session.period.lastPassDay.isValid())
        covered.push_back(session.period.lastPassDay);

    SessionPrice price;
    price.add(PricePart::Time, timePart(session, covered));
    if (!session.continued)
        price.add(PricePart::DialIn, m_plan.time.CostsOfConnection);
    if (m_plan.pricesVolume())
        price.add(PricePart::Volume, volumePart(session, covered));
    if (m_plan.hasDayPasses())
        price.add(PricePart::DayPass, m_plan.DayPassCosts * double(passes.size()));
    return price;
}
