#pragma once

#include <QDateTime>

// The wall clock. Local time for what is shown and stored; the QDateTime also carries the
// UTC instant, from which durations are taken so that daylight-saving changes do not count.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};
