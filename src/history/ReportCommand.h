#pragma once

#include "history/ReportOptions.h"

#include <QString>

#include <cstdio>

class Files;

// The report modes of the command line: read the data file and the history in `folder`,
// print, draw; take no lock and change nothing. Returns the exit code: 0; 1 when the data file
// or an existing history cannot be read, or the report or picture cannot be written whole; 2
// for an unknown connection. Messages go to `err`, in German. The caller closes `out`. The
// picture is written through files.
int RunReport(Files& files, const ReportOptions& options, const QString& folder, std::FILE* out,
              std::FILE* err);

// The title of the chart for a connection (empty: all) and a grouping.
QString ChartTitle(const QString& connection, bool days);
