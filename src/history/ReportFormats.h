#pragma once

#include "history/HistoryReport.h"
#include "history/ReportOutput.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <optional>

// The formats of a report. Each writes its rows as they are read, and returns false when the
// history's sessions could not be read to their end. Amounts in CSV and JSON are the booked
// ones, unrounded; the table rounds them to the cent for reading.

// The aligned German table for the terminal.
bool WriteReportTable(const HistoryReport& report, const QLocale& locale, ReportOutput& out);

// CSV with a header line. The separator is the given one, else the locale's list separator
// as spreadsheets expect it: ";" where the decimal separator is a comma, else ",".
bool WriteReportCsv(const HistoryReport& report, const QLocale& locale,
                    std::optional<QChar> separator, ReportOutput& out);

// JSON, numbers in plain form whatever the locale.
bool WriteReportJson(const HistoryReport& report, ReportOutput& out);

// The same into memory.
QString ReportAsTable(const HistoryReport& report, const QLocale& locale);
QString ReportAsCsv(const HistoryReport& report, const QLocale& locale,
                    std::optional<QChar> separator);
QByteArray ReportAsJson(const HistoryReport& report);
