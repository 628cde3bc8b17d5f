#pragma once

#include <QString>

struct Context;

// The connection log in the program folder.
QString LogFilePath();

// Appends one line, in one write, so that a line is never torn. Failures are silent.
void AppendLogLine(const QString& line);

// Opens the log in the user's text editor.
void ShowLog(Context& ctx);
