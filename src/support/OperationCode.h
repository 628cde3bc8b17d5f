#pragma once

#include <QtGlobal>

// The number of the step under way, program-wide, so that a failure report names the step
// that really failed, however deep inside the tick it happened.
void SetOperationCode(qint32 code);
qint32 OperationCode();
