#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks for: the program itself, a report without a window, or the
// history window.
struct ReportOptions {
    enum class Mode { Program, Report, Window };
    enum class Format { Table, Csv, Json };

    Mode mode = Mode::Program;
    bool text = false; // print a report (an image alone prints nothing)
    Format format = Format::Table;
    std::optional<QChar> separator;
    std::optional<QDate> from; // first day, inclusive
    std::optional<QDate> to;   // last day, inclusive
    QString connection;
    bool sessions = false;
    QString imagePath;
    QByteArray imageFormat; // "PNG" or "JPEG", as the image's name ends
    bool days = false;
    bool help = false;
};

struct ParsedArguments {
    ReportOptions options;
    QString error; // German; empty when the arguments are good
};

// Reads the arguments (without the program's name). Arguments that are no "--" options
// ("/AUTOSTART") are the program's own and leave the mode at Program.
ParsedArguments ParseReportArguments(const QStringList& arguments);

// The short usage text of the report options.
QString ReportUsage();
