#pragma once

#include <QString>

// The connection log in the program folder.
QString LogFilePath();

// Appends one line, in one write; a line that does not fit whole is not kept at all, so the
// log holds whole lines only. Failures are silent.
void AppendLogLine(const QString& line);
