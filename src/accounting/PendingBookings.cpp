#include "accounting/PendingBookings.h"

#include "accounting/ConnectionStore.h"
#include "accounting/NumberText.h"
#include "accounting/PeriodRecord.h"
#include "accounting/TariffPlanRecord.h"
#include "accounting/TariffPlanRule.h"
#include "support/PlainNumber.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

// A session longer than a century is a damaged figure, not placed by its end.
constexpr double MostSessionSeconds = 100 * 366 * 86400.0;

void beginPeriod(std::optional<RecordValues>& record, const QString& firstStart)
{
    if (!record)
        record.emplace();
    for (const char* key : {"FirstStart", "TotalLen", "TotalCosts"})
        record->set(QStringLiteral("Prev") + QLatin1String(key), record->value(key, QString()));
    record->set("FirstStart", firstStart);
    record->set("TotalLen", "0");
    record->set("LastStart", "(nie)");
    record->set("LastLen", "0");
    record->set("TotalCosts", "0");
    // The period has no last session yet, so no booked price: the window works it out from
    // LastLen, as for a record of an older version without the key.
    if (record->value("LastCosts"))
        record->set("LastCosts", QString());
    // Volume and passes move only where the record counts them, so that a record of an older
    // version is written as that version writes it. The last pass day stays: a pass bought
    // for a day covers the whole day, whichever period it was charged to.
    for (const char* key : {"TotalBytes", "PeriodPasses"}) {
        const QString previous = QStringLiteral("Prev") + QLatin1String(key);
        if (const std::optional<QString> total = record->value(key)) {
            record->set(previous, total->trimmed().isEmpty() ? QStringLiteral("0") : *total);
            record->set(key, "0");
        } else if (record->value(previous)) {
            record->set(previous, "0");
        }
    }
    if (record->value("LastBytes"))
        record->set("LastBytes", QString());
}

// The facts of a booked session as the event carries them, in the period the record holds.
SessionFacts bookedFacts(const PendingEvent& event, const PeriodFacts& period)
{
    SessionFacts session;
    session.connection = event.connection;
    session.seconds = event.seconds;
    session.end = event.end;
    // The end and the whole seconds give the start to the instant (its clock reading is
    // ambiguous in the hour the clocks go back); an event of an older recovery file has the
    // reading alone.
    const double seconds = std::nearbyint(event.seconds);
    if (event.end.isValid() && std::fabs(seconds) < MostSessionSeconds)
        session.start = event.end.addSecs(-qint64(seconds)).toLocalTime();
    else
        session.start = QDateTime::fromString(event.value, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (event.bytes)
        session.bytes = ByteCounts{*event.bytes, 0};
    session.marks = event.marks;
    session.period = period;
    session.continued = event.continued;
    return session;
}

void book(std::optional<RecordValues>& record, const PendingEvent& event, bool* initialised)
{
    if (!record || record->value("FirstStart", QString()).isEmpty()) {
        beginPeriod(record, event.value);
        record->set("LastStart", event.value);
        if (initialised)
            *initialised = true;
    }
    const auto read = [&](const QString& key, const QString& defaultValue) {
        return record->value(key, defaultValue);
    };
    const PeriodFacts period = ReadPeriodFacts(read);
    const bool countsVolume = CountsVolume([&](const QString& key) { return record->value(key); });
    double price = 0;
    std::vector<QDate> passDays;
    if (event.price) {
        price = *event.price;
        passDays = event.passDays;
    } else {
        // The tariff could not be read when the session ended: priced with the record's own
        // plan, in the period as the record holds it now.
        const TariffPlanRule rule(ReadTariffPlan(read));
        const SessionFacts session = bookedFacts(event, period);
        price = rule.price(session).total();
        passDays = rule.passDays(session);
    }
    const double seconds = PlainNumber(read("TotalLen", "0")) + event.seconds;
    const double costs = LocaleNumber(read("TotalCosts", "0")) + price;
    record->set("LastLen", NumberText(event.seconds));
    // The price as booked, which the window shows: a changed tariff does not change what a
    // session cost.
    record->set("LastCosts", NumberText(price));
    record->set("TotalLen", NumberText(seconds));
    record->set("TotalCosts", NumberText(costs));
    // Volume wherever it was measured: a record without the keys counts from zero, and an
    // older version reading it passes them over. A session without a measured volume leaves
    // no last session's figure. Passes only in a record that counts them.
    if (event.bytes) {
        record->set("LastBytes", BytesText(*event.bytes));
        record->set("TotalBytes", BytesText(period.bytesBefore + *event.bytes));
    } else if (record->value("LastBytes")) {
        record->set("LastBytes", QString());
    }
    if (!passDays.empty() && countsVolume) {
        record->set("PeriodPasses", NumberText(double(period.passes) + double(passDays.size())));
        record->set("LastPassDay", PassDayText(passDays.back()));
    }
}

} // namespace

QString NewEventId()
{
    return QString::number(QRandomGenerator::system()->generate64(), 36);
}

void PendingBookings::add(PendingEvent event)
{
    if (event.id.isEmpty())
        event.id = NewEventId();
    m_events.push_back(std::move(event));
    unsaved = true;
}

void PendingBookings::set(const QString& connection, const QString& key, const QString& value)
{
    PendingEvent event;
    event.kind = PendingEvent::Kind::Set;
    event.connection = connection;
    event.key = key;
    event.value = value;
    add(std::move(event));
}

int PendingBookings::drop(const QString& connection)
{
    int bookings = 0;
    std::erase_if(m_events, [&](const PendingEvent& e) {
        if (!SameConnection(e.connection, connection))
            return false;
        bookings += e.kind == PendingEvent::Kind::Booking;
        unsaved = true;
        return true;
    });
    return bookings;
}

void PendingBookings::clear()
{
    m_events.clear();
    noticeShown = false;
    unsaved = false;
    savedTo.clear();
    recoveredFrom.clear();
    recoveredConnections.clear();
}

bool PendingBookings::has(const QString& connection) const
{
    return std::any_of(m_events.begin(), m_events.end(), [&](const PendingEvent& e) {
        return SameConnection(e.connection, connection);
    });
}

QStringList PendingBookings::connections() const
{
    QStringList names;
    for (const PendingEvent& e : m_events)
        if (IndexOfConnection(names, e.connection) < 0)
            names << e.connection;
    return names;
}

std::optional<RecordValues> PendingBookings::applied(const QString& connection,
                                                     std::optional<RecordValues> record,
                                                     bool* initialised) const
{
    const QStringList booked =
        record ? record->value(BookedEventsKey, QString()).split(u' ', Qt::SkipEmptyParts)
               : QStringList();
    for (const PendingEvent& e : m_events) {
        if (!SameConnection(e.connection, connection) || booked.contains(e.id))
            continue;
        switch (e.kind) {
        case PendingEvent::Kind::Set:
            if (!record)
                record.emplace();
            record->set(e.key, e.value);
            break;
        case PendingEvent::Kind::Booking:
            book(record, e, initialised);
            break;
        case PendingEvent::Kind::NewPeriod:
            beginPeriod(record, e.value);
            break;
        case PendingEvent::Kind::Delete:
            record.reset();
            break;
        }
    }
    return record;
}
