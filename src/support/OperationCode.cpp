/*
 * One process-wide step number, which SetOperationCode overwrites and OperationCode reads.
 */
#include "support/OperationCode.h"

namespace {
qint32 g_operationCode = 0;
}

void SetOperationCode(qint32 code)
{
    g_operationCode = code;
}

qint32 OperationCode()
{
    return g_operationCode;
}
