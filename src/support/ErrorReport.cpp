/*
 * Builds and shows the fatal report: one line naming the recorded operation code and the failure,
 * a Critical box that offers to mail it, and then the terminate callback with ExitCode. m_showing
 * is set on the first call and never cleared, so each later call on the same object returns at
 * once.
 */
#include "support/ErrorReport.h"

#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "support/HelpAndLinks.h"
#include "support/Versions.h"

ErrorReport::ErrorReport(Dialogs& dialogs, Shell& shell, quint32 osVersion, MakerAddresses maker,
                         Terminate terminate)
    : m_dialogs(dialogs), m_shell(shell), m_osVersion(osVersion), m_maker(std::move(maker)),
      m_terminate(std::move(terminate))
{
}

void ErrorReport::show(int failureNumber, const QString& failureText)
{
    // The timer keeps ticking while the box is open; a tick failing meanwhile must not stack
    // a second report on the first.
    if (m_showing)
        return;
    m_showing = true;
    // Stored in a member, so errorLine() still returns it after the box; it also becomes the mail
    // subject, followed by the system version text.
    m_errorLine = QStringLiteral("Tarifwacht") + VersionText(0) +
                  QStringLiteral("-Debug: Es kam bei Operation ") +
                  QString::number(m_operation.value()) + QStringLiteral(" zu Fehler ") +
                  QString::number(failureNumber) + QStringLiteral(": ") + failureText;

    const QChar cr(13);
    const QString text =
        m_errorLine + cr + cr +
        QStringLiteral("Bitte drücken Sie OK, um diese Angaben zwecks "
                       "Fehlerkorrektur ") +
        cr + QStringLiteral("über Ihr Email-Programm auch an Kelvarn zu übermitteln. ") + cr +
        QStringLiteral("(Es sind keine weiteren Angaben von Ihnen nötig, die ") + cr +
        QStringLiteral("Mail einfach absenden - Besten Dank)") + cr + cr +
        QStringLiteral("Das Programm wird jetzt beendet.");

    const MessageAnswer answer =
        m_dialogs.messageBox(text, QStringLiteral("Tarifwacht"), MessageIcon::Critical,
                             MessageButtons::OkCancel, MessageAnswer::Ok);
    // Cancel, or any other answer, skips the mail; the program is terminated in either case.
    if (answer == MessageAnswer::Ok) {
        ShellOpen(m_shell,
                  QStringLiteral("mailto:") + m_maker.debugMail + QStringLiteral("?subject=") +
                      m_errorLine + QStringLiteral(", Win=") + WindowsVersionText(m_osVersion),
                  0);
    }
    // Called even when the mail program cannot be opened; if the callback returns, show() returns
    // with m_showing still set.
    m_terminate(ExitCode);
}
