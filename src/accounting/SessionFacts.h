#pragma once

#include "platform/InterfaceCounters.h"

#include <QDateTime>
#include <QString>

#include <optional>

// What is known of one session when it is priced. A pricing rule takes the price from these
// alone, so that the same session always costs the same, whoever asks and whenever.
struct SessionFacts {
    QString connection;
    // The instants in local time: toSecsSinceEpoch() is the instant, date() and time() are the
    // local clock's reading. Invalid where unknown (a record's last session priced anew from
    // its length alone).
    QDateTime start;
    QDateTime end;
    // Whole seconds as booked: taken from the instants, so that a change of the clocks does not
    // count. A double, like every figure of the records, as a damaged record may hold a length
    // beyond any integer.
    double seconds = 0;
    // Bytes received and sent on the connection's interface; none where they were not measured.
    std::optional<ByteCounts> bytes;
};
