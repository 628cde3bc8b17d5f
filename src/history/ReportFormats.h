#pragma once

#include "history/HistoryReport.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <optional>

// The aligned German table for the terminal.
QString ReportAsTable(const HistoryReport& report, const QLocale& locale);

// CSV with a header line. The separator is the given one, else the locale's list separator
// as spreadsheets expect it: ";" where the decimal separator is a comma, else ",".
QString ReportAsCsv(const HistoryReport& report, const QLocale& locale,
                    std::optional<QChar> separator);

// JSON, numbers in plain form whatever the locale.
QByteArray ReportAsJson(const HistoryReport& report);
