#pragma once

#include <QString>

class QSqlError;

// Why the history could not be read or written, in German, for a message to the user; the
// SQLite text follows in brackets for whoever looks further.
QString DescribeSqlError(const QSqlError& error);

// What the first bytes of a history file say before SQLite opens it: a file that is no
// database, or one of a newer format, is never handed to SQLite for writing.
struct HistoryFileCheck {
    enum class State { Missing, Empty, Database, NotRegular, Unreadable, NotDatabase };
    State state = State::Missing;
    int userVersion = 0; // of a database
    QString problem;     // German, for every state that cannot be used
};

HistoryFileCheck CheckHistoryFile(const QString& path);
