#pragma once

#include <QString>

// A key of a record's tariff that holds no value the program can price by. The plan uses the
// key's default instead and keeps the text, so that the caller can tell the user and nothing
// is lost when the plan is written back.
struct TariffPlanFault {
    QString key;
    QString text;
    int entry = -1; // TimeWindows: the damaged entry, counted from 0; else -1
};
