#pragma once

#include "history/HistorySession.h"

#include <QList>
#include <QString>

// The sessions of a connection log: each start line with the end line of the same
// connection that follows it. A start without its end (the program was killed) is left out;
// nothing is guessed, so the sessions carry no cost, tariff or volume and are marked imported.
QList<HistorySession> SessionsFromLog(const QString& logText);
