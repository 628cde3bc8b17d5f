#pragma once

#include <QString>
#include <QStringList>

struct Context;

// The lines of a text file; CR LF, LF and CR all end a line. Empty when the file is missing.
QStringList ReadFileLines(const QString& path);

// The names of the data file's "[Connections\...]" headers, in file order.
QStringList ListConnectionNames(Context& ctx);

// Rebuilds the connection list and selects the current connection (or the first entry).
void FillConnectionList(Context& ctx);

// Gives every dial-up profile of the system that has no record a fresh period.
void RegisterDialUpProfiles(Context& ctx);

// Selects an entry of the list as a click would, so that its figures are shown.
void SelectConnection(Context& ctx, int index);
