#pragma once

#include "accounting/PendingEvent.h"
#include "accounting/RecordValues.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What happened to connection records that the data file has not taken yet, because it could
// not be read or replaced (a folder in its place, no permission, a full disk). The events
// wait in order and are added to each record as it stands when the file takes them, all in
// one replacement, so that a session is booked once and nothing the file holds is undone.
// Reads see the records with the events added. Connection names match by the data file's
// rule.
class PendingBookings {
public:
    bool isEmpty() const { return m_events.empty(); }
    const std::vector<PendingEvent>& events() const { return m_events; }

    // Gives the event an id when it has none.
    void add(PendingEvent event);
    void set(const QString& connection, const QString& key, const QString& value);
    // Drops every event of the connection; returns how many of them were bookings.
    int drop(const QString& connection);
    // Everything is in the data file.
    void clear();

    bool has(const QString& connection) const;
    // The connections with events, each once, in the spelling of its first event.
    QStringList connections() const;

    // The record after the connection's events, from the record the file holds (none: no
    // section); none when the events delete it. Events the record names as booked are passed
    // over. initialised, when given, is set when a booking
    // had to begin the record's first period (its record was missing or never initialised).
    std::optional<RecordValues> applied(const QString& connection,
                                        std::optional<RecordValues> record,
                                        bool* initialised = nullptr) const;

    // The key of a record that names the events from recovery files it holds already, so
    // that a recovery file that could not be removed is not booked twice.
    static constexpr char BookedEventsKey[] = "BookedEvents";

    // The user has been told that writing fails; cleared when everything got written.
    bool noticeShown = false;
    // Events came or went since the recovery file was written.
    bool unsaved = false;
    // The recovery file these events were written to; empty when none.
    QString savedTo;
    // Recovery files whose events are among these, and their connections; the files are
    // removed once those are written.
    QStringList recoveredFrom;
    QStringList recoveredConnections;
    // Connection and id of events that recovery files which could not be removed still hold:
    // the records keep naming them as booked.
    std::vector<std::pair<QString, QString>> heldByStaleFiles;

private:
    std::vector<PendingEvent> m_events;
};

// A fresh id for an event.
QString NewEventId();
