#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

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
    // As UTF-8, straight into the buffer.
    void write(QStringView text);
    void write(const QString& text) { write(QStringView(text)); }

    // Hands everything to the file and flushes it. False when any write failed.
    bool finish();
    // The errno of the first failed write; 0 while none failed.
    int error() const { return m_error; }
    // What went into memory.
    const QByteArray& bytes() const { return m_buffer; }

private:
    void flushBuffer();
    void flushWhenFull();

    std::FILE* m_file;
    QByteArray m_buffer;
    // Each write stands alone, as QString::toUtf8 would encode it.
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    int m_error = 0;
};
