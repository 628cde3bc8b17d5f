#pragma once

#include <QString>
#include <QStringList>

class PendingBookings;

// Bookings that could not be written by the end of the program wait in a small recovery file
// until the next start books them: beside the data file, or, when that folder takes nothing
// (it is on the full disk), in $XDG_STATE_HOME/Tarifwacht/. The file is a profile file with
// one "Connections\" section per connection, holding only the pending keys.

// Both places, the one beside the data file first.
QStringList RecoveryFilePaths(const QString& dataFile);

// Writes the bookings to the first place that takes them and returns its path; empty when
// neither did. Recovery files of earlier runs, whose bookings are among these, are removed.
QString SaveRecoveryFile(const PendingBookings& pending, const QString& dataFile);

// Adds the bookings of every recovery file of this data file to pending, older values first
// overwritten by newer ones, and notes the files in pending.recoveredFrom.
void LoadRecoveryFiles(PendingBookings& pending, const QString& dataFile);
