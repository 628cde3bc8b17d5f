#pragma once

#include "support/MakerAddresses.h"
#include "support/OperationCode.h"

#include <QString>

#include <functional>

class Dialogs;
class Shell;

// The fatal report of a failure inside the monitor tick: names the step under way, offers
// to mail the details to the maker, and ends the program at once, without the shutdown.
class ErrorReport {
public:
    using Terminate = std::function<void(int exitCode)>;

    ErrorReport(Dialogs& dialogs, Shell& shell, quint32 osVersion, MakerAddresses maker,
                Terminate terminate);

    void show(int failureNumber, const QString& failureText);

    // The step under way, which the program's steps record and the report names.
    OperationCode& operation() { return m_operation; }

    // The first line of the last report.
    QString errorLine() const { return m_errorLine; }

    static constexpr int ExitCode = 70;

private:
    Dialogs& m_dialogs;
    Shell& m_shell;
    quint32 m_osVersion;
    MakerAddresses m_maker;
    Terminate m_terminate;
    OperationCode m_operation;
    QString m_errorLine;
    bool m_showing = false;
};
