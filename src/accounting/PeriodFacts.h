#pragma once

#include <QDate>
#include <QtGlobal>

// What a session's price depends on of the period it is booked to, as the period stood before
// the session (the record's TotalBytes, LastPassDay and PeriodPasses).
struct PeriodFacts {
    quint64 bytesBefore = 0; // received and sent in the period's earlier sessions
    QDate lastPassDay;       // the last day a pass was charged for; invalid for none
    int passes = 0;          // passes charged in the period
};
