#include "platform/linux/SysfsInterfaceCounters.h"

#include <QFile>

#include <charconv>
#include <fcntl.h>
#include <unistd.h>

namespace {

int openCounter(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}

// Read from the start each time: the kernel renders the attribute anew for every such read.
std::optional<quint64> readCounter(int fd)
{
    char text[32];
    const ssize_t got = ::pread(fd, text, sizeof text, 0);
    if (got <= 0)
        return std::nullopt;
    qsizetype size = got;
    while (size > 0 && (text[size - 1] == '\n' || text[size - 1] == ' '))
        --size;
    quint64 value = 0;
    const auto [end, error] = std::from_chars(text, text + size, value);
    if (size == 0 || error != std::errc() || end != text + size)
        return std::nullopt;
    return value;
}

} // namespace

SysfsInterfaceCounters::SysfsInterfaceCounters(QString root) : m_root(std::move(root)) {}

SysfsInterfaceCounters::~SysfsInterfaceCounters()
{
    close();
}

bool SysfsInterfaceCounters::open(const QString& interfaceName)
{
    close();
    const QString folder = m_root + u'/' + interfaceName + QStringLiteral("/statistics/");
    m_received = openCounter(folder + QStringLiteral("rx_bytes"));
    m_sent = openCounter(folder + QStringLiteral("tx_bytes"));
    if (m_received < 0 || m_sent < 0) {
        close();
        return false;
    }
    m_open = interfaceName;
    return true;
}

void SysfsInterfaceCounters::close()
{
    for (int* fd : {&m_received, &m_sent}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    m_open.clear();
}

std::optional<ByteCounts> SysfsInterfaceCounters::read(const QString& interfaceName)
{
    // A name from outside must not lead the read anywhere else than into its own folder.
    if (interfaceName.isEmpty() || interfaceName.contains(u'/') || interfaceName == u"." ||
        interfaceName == u"..")
        return std::nullopt;
    const auto readOpen = [this]() -> std::optional<ByteCounts> {
        const std::optional<quint64> received = readCounter(m_received);
        const std::optional<quint64> sent = readCounter(m_sent);
        if (!received || !sent)
            return std::nullopt;
        return ByteCounts{*received, *sent};
    };
    if (m_open == interfaceName) {
        if (const std::optional<ByteCounts> counts = readOpen())
            return counts;
        // The kernel refuses reads of an interface that is gone; its name may now stand for
        // a new one, whose files are opened anew below.
    }
    if (open(interfaceName)) {
        if (const std::optional<ByteCounts> counts = readOpen())
            return counts;
    }
    close();
    return std::nullopt;
}
