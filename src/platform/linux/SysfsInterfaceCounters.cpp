#include "platform/linux/SysfsInterfaceCounters.h"

#include <QFile>

#include <charconv>

namespace {

std::optional<quint64> readCounter(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.read(32).trimmed();
    quint64 value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

SysfsInterfaceCounters::SysfsInterfaceCounters(QString root) : m_root(std::move(root)) {}

std::optional<ByteCounts> SysfsInterfaceCounters::read(const QString& interfaceName)
{
    // A name from outside must not lead the read anywhere else than into its own folder.
    if (interfaceName.isEmpty() || interfaceName.contains(u'/') || interfaceName == u"." ||
        interfaceName == u"..")
        return std::nullopt;
    const QString folder = m_root + u'/' + interfaceName + QStringLiteral("/statistics/");
    const std::optional<quint64> received = readCounter(folder + QStringLiteral("rx_bytes"));
    const std::optional<quint64> sent = readCounter(folder + QStringLiteral("tx_bytes"));
    if (!received || !sent)
        return std::nullopt;
    return ByteCounts{*received, *sent};
}
