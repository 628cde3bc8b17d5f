/*
 * Builds and drives the program of LogicFixture. The constructor sets TARIFWACHT_DIR to the
 * temporary folder before the Program exists. start runs Form_Load with the real timer off, and
 * tick advances the scripted clock and runs one tick by hand. The file helpers read and write
 * inside that folder.
 */
#include "LogicFixture.h"

#include "accounting/ProfileFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

LogicFixture::LogicFixture(QLocale locale, ConnectionState* connectionSource)
    : m_connectionSource(connectionSource), m_locale(locale)
{
    qputenv("TARIFWACHT_DIR", dir.path().toUtf8());
    // The terminate hook throws ProgramEnded instead of ending the process, so a test can catch
    // the exit code where the program would stop.
    errorReport =
        std::make_unique<ErrorReport>(dialogs, shell, system.osVersion(), MakerAddresses{},
                                      [](int code) { throw ProgramEnded{code}; });
    program = std::make_unique<Program>(platform, view, *errorReport);
}

LogicFixture::~LogicFixture()
{
    // The program is destroyed first, while TARIFWACHT_DIR still names the folder it was built
    // for.
    program.reset();
    qunsetenv("TARIFWACHT_DIR");
}

void LogicFixture::start(const QStringList& arguments)
{
    QCOMPARE(program->Form_Load(arguments), Program::StartResult::Running);
    program->tickTimer().setEnabled(false); // tests drive the ticks themselves
}

void LogicFixture::tick(qint64 seconds)
{
    clock.advance(seconds);
    // What arrived meanwhile (bus signals) comes first, as in the event loop between ticks.
    QCoreApplication::processEvents();
    program->tickTimer().Tick_Timer();
}

QByteArray LogicFixture::readFile(const QString& name) const
{
    QFile file(path(name));
    // A file that cannot be opened, such as one not yet written, reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void LogicFixture::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList LogicFixture::logLines() const
{
    QString text = QString::fromUtf8(readFile("Application.log"));
    // The log ends each line with CRLF; dropping the final one keeps split from yielding a
    // trailing empty entry, and an empty log yields no lines at all.
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

QString LogicFixture::stored(const QString& connection, const QString& key) const
{
    return ReadProfileString(QStringLiteral("Connections\\") + connection, key,
                             QStringLiteral("<missing>"), path("Tarifwacht.dll"));
}
