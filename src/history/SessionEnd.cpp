/*
 * Translates each SessionEnd value to its stored key and its report text through one shared table,
 * searched in order in both directions.
 */
#include "history/SessionEnd.h"

#include <array>

namespace {

struct Names {
    SessionEnd end;
    const char* key;
    const char* text;
};

// Unknown has no row, so each lookup below falls through to its own default for it.
constexpr std::array<Names, 6> Table{{
    {SessionEnd::Offline, "offline", "Verbindung getrennt"},
    {SessionEnd::HangUp, "hang-up", "Auflegen"},
    {SessionEnd::AlarmHangUp, "alarm-hang-up", "Auflegen durch den Wecker"},
    {SessionEnd::ProgramEnd, "program-end", "Programmende"},
    {SessionEnd::Switch, "switch", "Wechsel der Verbindung"},
    {SessionEnd::PeriodEnd, "period-end", "Ende der Periode"},
}};

} // namespace

QString SessionEndKey(SessionEnd end)
{
    for (const Names& names : Table)
        if (names.end == end)
            return QString::fromLatin1(names.key);
    // Unknown and any value without a row get the empty key.
    return {};
}

SessionEnd SessionEndFromKey(const QString& key)
{
    for (const Names& names : Table)
        if (key == QLatin1String(names.key))
            return names.end;
    // The comparison is exact and case-sensitive, so any key not in the table, including one cased
    // differently, reads as Unknown.
    return SessionEnd::Unknown;
}

QString SessionEndText(SessionEnd end)
{
    for (const Names& names : Table)
        if (names.end == end)
            return QString::fromUtf8(names.text);
    // The report text for Unknown, which has no row of its own.
    return QStringLiteral("unbekannt");
}
