#pragma once

#include "accounting/PeriodFacts.h"
#include "accounting/VolumeMark.h"
#include "platform/InterfaceCounters.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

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
    // The bytes moved by instants of the session, in time order: between two marks (and from
    // the start, with 0 bytes, to the first) the bytes count to the earlier instant. Empty
    // where only the total is known: all of it then counts to the start.
    std::vector<VolumeMark> marks;
    // The period the session is booked to, before the session.
    PeriodFacts period;
    // The rest of a session split at a period's boundary: its dial-in was priced with the
    // part before.
    bool continued = false;
};
