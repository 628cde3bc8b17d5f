/*
 * Current local time as a fixed UTC offset; zone rechecked once a minute.
 */
#pragma once

#include "platform/Clock.h"

class SystemClock : public Clock {
public:
    QDateTime now() const override;

private:
    mutable qint64 m_zoneCheckedMinute = -1;
};
