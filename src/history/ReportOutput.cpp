#include "history/ReportOutput.h"

#include <cerrno>

namespace {

// Large enough that a million rows cost few system calls, small enough to be no burden.
constexpr qsizetype BufferSize = 256 * 1024;

} // namespace

ReportOutput::ReportOutput(std::FILE* file) : m_file(file)
{
    if (m_file)
        m_buffer.reserve(BufferSize);
}

void ReportOutput::write(QByteArrayView bytes)
{
    if (m_error)
        return;
    m_buffer.append(bytes);
    flushWhenFull();
}

void ReportOutput::write(QStringView text)
{
    if (m_error)
        return;
    const qsizetype used = m_buffer.size();
    m_buffer.resize(used + m_utf8.requiredSpace(text.size()));
    char* const end = m_utf8.appendToBuffer(m_buffer.data() + used, text);
    m_buffer.resize(end - m_buffer.constData());
    flushWhenFull();
}

void ReportOutput::flushWhenFull()
{
    if (m_file && m_buffer.size() >= BufferSize)
        flushBuffer();
}

void ReportOutput::flushBuffer()
{
    if (!m_file || m_buffer.isEmpty() || m_error)
        return;
    errno = 0;
    const size_t written = std::fwrite(m_buffer.constData(), 1, size_t(m_buffer.size()), m_file);
    if (written != size_t(m_buffer.size()))
        m_error = errno ? errno : EIO;
    // Emptied, not freed: the next rows go into the same memory.
    m_buffer.resize(0);
}

bool ReportOutput::finish()
{
    if (!m_file)
        return true;
    flushBuffer();
    if (m_error)
        return false;
    errno = 0;
    if (std::fflush(m_file) != 0 || std::ferror(m_file))
        m_error = errno ? errno : EIO;
    return m_error == 0;
}
