#pragma once

#include <QtGlobal>

// Which connection-state query the system offers.
enum class ProbeMode : qint32 {
    ProbeUnavailable = 0, // no usable source: the program refuses to run
    ProbeBasic = 4,       // online or offline only, no connection name
    ProbeNamed = 5,       // the source names the connection
};
