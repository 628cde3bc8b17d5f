#pragma once

#include "accounting/VolumeMark.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// One thing that happened to a connection's record and is not in the data file yet: what
// happened, never the totals it leads to, so that it is added to the record as the record
// stands when the file takes it.
struct PendingEvent {
    enum class Kind {
        Set,       // key = value (a setting, the start of a session)
        Booking,   // a session ended: its start, seconds and price
        NewPeriod, // the period's totals move to the Prev keys; value is the new FirstStart
        Delete     // the user deleted the record
    };
    Kind kind = Kind::Set;
    QString id; // unique: a recovery file that cannot be removed is still booked once
    QString connection;
    QString key;
    QString value;      // Set: the value; Booking: the session's start; NewPeriod: FirstStart
    double seconds = 0; // Booking
    // Booking; none when the tariff could not be read: priced with the record's own tariff
    // when the record is written.
    std::optional<double> price;
    // Booking: bytes received and sent; none where they were not measured.
    std::optional<quint64> bytes;
    // Booking: the instant it ended; invalid in an event of an older recovery file, whose
    // session is then placed by its start alone.
    QDateTime end;
    // Booking: the bytes moved by instants, for a price worked out when it is written.
    std::vector<VolumeMark> marks;
    // Booking with a price: the days it took a day pass on, in order, as priced.
    std::vector<QDate> passDays;
    // Booking: the rest of a session split at a period's boundary, whose dial-in was booked
    // with the part before.
    bool continued = false;
};
