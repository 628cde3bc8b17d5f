#pragma once

#include <QDateTime>
#include <QtGlobal>

// The bytes a session had moved (received and sent) by an instant. The monitor takes one at
// every boundary the pricing rule names and at the end, so that the rule knows when in the
// session each byte was moved.
struct VolumeMark {
    QDateTime instant; // local time, like the session's start
    quint64 bytes = 0; // since the session began
};
