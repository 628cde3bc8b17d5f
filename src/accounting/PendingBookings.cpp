#include "accounting/PendingBookings.h"

#include "accounting/ConnectionStore.h"
#include "accounting/NumberText.h"
#include "accounting/TariffRead.h"
#include "accounting/TariffPrice.h"
#include "support/PlainNumber.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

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
}

// A session whose tariff could not be read when it ended: priced with the record's own.
double pricedNow(const std::function<QString(const QString&, const QString&)>& read,
                 const PendingEvent& event)
{
    SessionFacts session;
    session.connection = event.connection;
    session.seconds = event.seconds;
    return PriceByTariff(ReadTariff(read), session).total();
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
    const double price = event.price ? *event.price : pricedNow(read, event);
    const double seconds = PlainNumber(read("TotalLen", "0")) + event.seconds;
    const double costs = LocaleNumber(read("TotalCosts", "0")) + price;
    record->set("LastLen", NumberText(event.seconds));
    // The price as booked, which the window shows: a changed tariff does not change what a
    // session cost.
    record->set("LastCosts", NumberText(price));
    record->set("TotalLen", NumberText(seconds));
    record->set("TotalCosts", NumberText(costs));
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
