#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

// Where a report goes: a file such as standard output, written through a buffer of its own,
// or memory. Every write is checked; a report that could not be written whole is no report.
class ReportOutput {
public:
    // Into the file; without one, into memory.
    explicit ReportOutput(std::FILE* file = nullptr);
    ReportOutput(const ReportOutput&) = delete;
    ReportOutput& operator=(const ReportOutput&) = delete;

    void write(QByteArrayView bytes);
    void write(const QString& text) { write(QByteArrayView(text.toUtf8())); }

    // Hands everything to the file and flushes it. False when any write failed.
    bool finish();
    // The errno of the first failed write; 0 while none failed.
    int error() const { return m_error; }
    // What went into memory.
    const QByteArray& bytes() const { return m_buffer; }

private:
    void flushBuffer();

    std::FILE* m_file;
    QByteArray m_buffer;
    int m_error = 0;
};
