#pragma once

#include <QString>

class DiskSpace;

// The room the data file needs beside the history: a replacement of the data file writes a
// whole copy of it before the old one goes, and the log and the recovery file need a little
// more; the megabytes on top cover a data file that grows meanwhile and the history's journal.
constexpr qint64 HistoryReservedBytes = 16 * 1024 * 1024;

// Why `bytes` more for the history in `folder` would eat into that reserve (German); empty
// when they would not, or when the system cannot say.
QString HistoryRoomProblem(DiskSpace& space, const QString& folder, qint64 bytes);
