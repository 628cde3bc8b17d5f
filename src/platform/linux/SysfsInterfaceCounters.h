#pragma once

#include "platform/InterfaceCounters.h"

// The kernel's counters under /sys/class/net/NAME/statistics/{rx,tx}_bytes.
class SysfsInterfaceCounters : public InterfaceCounters {
public:
    explicit SysfsInterfaceCounters(QString root = QStringLiteral("/sys/class/net"));
    ~SysfsInterfaceCounters() override;
    SysfsInterfaceCounters(const SysfsInterfaceCounters&) = delete;
    SysfsInterfaceCounters& operator=(const SysfsInterfaceCounters&) = delete;

    std::optional<ByteCounts> read(const QString& interfaceName) override;

private:
    bool open(const QString& interfaceName);
    void close();

    QString m_root;
    // The files of the interface asked last, kept open: a session reads them every second.
    QString m_open;
    int m_received = -1;
    int m_sent = -1;
};
