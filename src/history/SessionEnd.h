#pragma once

#include <QString>

// How a booked session ended.
enum class SessionEnd {
    Unknown, // imported from the log: the log does not say
    Offline,
    HangUp,
    AlarmHangUp,
    ProgramEnd,
    Switch,    // another connection took over straight away
    PeriodEnd, // the billing cycle began a new period: the rest is a session of its own
};

// The stored form ("offline", "hang-up", ...); empty for Unknown.
QString SessionEndKey(SessionEnd end);
SessionEnd SessionEndFromKey(const QString& key);

// The German words of reports ("Auflegen", "Programmende", ...).
QString SessionEndText(SessionEnd end);
