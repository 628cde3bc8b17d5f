#pragma once

#include "monitor/StatusFigures.h"

#include <QString>

struct Context;

// The running copy's figures, as its window shows them at the last tick.
StatusFigures RunningStatus(Context& ctx);

// Without a running copy: the period of the connection whose session started last, as the
// data file holds it.
StatusFigures StoredStatus(const QString& dataFilePath);
