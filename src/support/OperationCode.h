#pragma once

#include <QtGlobal>

// The number of the step under way, so that a failure report names the step that really
// failed, however deep inside the tick it happened. The program's steps record into the one
// their error report reads; it is never reset, so after a call it still holds the callee's
// last step until the caller records its next one.
class OperationCode {
public:
    void set(qint32 code) { m_code = code; }
    qint32 value() const { return m_code; }

private:
    qint32 m_code = 0;
};
