#pragma once

#include "platform/InterfaceCounters.h"

// The kernel's counters under /sys/class/net/NAME/statistics/{rx,tx}_bytes.
class SysfsInterfaceCounters : public InterfaceCounters {
public:
    explicit SysfsInterfaceCounters(QString root = QStringLiteral("/sys/class/net"));

    std::optional<ByteCounts> read(const QString& interfaceName) override;

private:
    QString m_root;
};
