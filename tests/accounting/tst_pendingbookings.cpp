// Bookings the data file cannot take: kept, told once, retried, kept across a shutdown.
#include "LogicFixture.h"
#include "TmpfsMount.h"

#include "accounting/ConnectionStore.h"
#include "accounting/RecoveryFile.h"
#include "monitor/RecordCommands.h"
#include "monitor/Records.h"
#include "support/DurableFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cerrno>
#include <memory>

namespace {

enum class Trouble { FullDisk, ReadOnlyFile };

// Other connections' records, to make the data file as large as a row asks for.
QByteArray otherRecords(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "[Connections\\Anderer " + QByteArray::number(i) +
                 "]\r\nFirstStart=01.01.2026 08:00:00\r\nTotalLen=3600\r\nLastStart=(nie)\r\n"
                 "LastLen=0\r\nTotalCosts=12,5\r\n";
    return bytes;
}

// One euro per second, so that the costs are the seconds.
const QByteArray Provider = "[Connections\\MeinProvider]\r\nFirstStart=01.02.2026 10:00:00\r\n"
                            "TotalLen=100\r\nLastStart=(nie)\r\nLastLen=0\r\nTotalCosts=1\r\n"
                            "CostsPerMinute=60\r\nSecondsPerUnit=1\r\nCostsOfConnection=0\r\n";

// A data file that cannot be written, and the way back.
class Obstacle {
public:
    Obstacle(Trouble trouble, LogicFixture& f) : m_trouble(trouble), m_f(f)
    {
        if (trouble == Trouble::FullDisk)
            m_disk = std::make_unique<TmpfsMount>(1024 * 1024, f.dir.path());
    }
    bool ready() const { return !m_disk || m_disk->isMounted(); }
    QString why() const { return m_disk ? m_disk->error() : QString(); }

    void raise()
    {
        if (m_disk)
            m_disk->fill();
        else
            QFile::setPermissions(m_f.path("Tarifwacht.dll"), QFile::ReadOwner | QFile::ReadUser);
    }
    void clear()
    {
        if (m_disk)
            m_disk->freeSpace();
        else
            QFile::setPermissions(m_f.path("Tarifwacht.dll"), QFile::ReadOwner | QFile::WriteOwner);
    }

private:
    Trouble m_trouble;
    LogicFixture& m_f;
    std::unique_ptr<TmpfsMount> m_disk;
};

// Every line of the log whole: a timestamp at its start and CR LF at its end.
void verifyWholeLines(const QByteArray& log)
{
    QVERIFY(log.isEmpty() || log.endsWith("\r\n"));
    static const QRegularExpression stamp(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d )");
    for (const QString& line : QString::fromUtf8(log).split("\r\n", Qt::SkipEmptyParts))
        QVERIFY2(stamp.match(line).hasMatch(), qPrintable(line));
}

} // namespace

Q_DECLARE_METATYPE(Trouble)
Q_DECLARE_METATYPE(DurableStep)

class TestPendingBookings : public QObject {
    Q_OBJECT
private slots:
    void keptToldOnceAndBookedLater_data();
    void keptToldOnceAndBookedLater();
    void keptAcrossShutdown_data();
    void keptAcrossShutdown();
    void deletedWhilePending();
    void sessionEndAllOrNothing_data();
    void sessionEndAllOrNothing();
};

void TestPendingBookings::keptToldOnceAndBookedLater_data()
{
    QTest::addColumn<Trouble>("trouble");
    QTest::addColumn<int>("others");
    QTest::addColumn<QString>("probed"); // the name as the system reports it
    QTest::newRow("full disk, small data file") << Trouble::FullDisk << 2 << "MeinProvider";
    QTest::newRow("full disk, large data file") << Trouble::FullDisk << 300 << "MeinProvider";
    QTest::newRow("read-only data file") << Trouble::ReadOnlyFile << 2 << "MeinProvider";
    // The record is the same by the data file's rule, and so are its pending bookings.
    QTest::newRow("read-only data file, other spelling")
        << Trouble::ReadOnlyFile << 2 << "MEINPROVIDER";
}

void TestPendingBookings::keptToldOnceAndBookedLater()
{
    QFETCH(Trouble, trouble);
    QFETCH(int, others);
    QFETCH(QString, probed);

    LogicFixture f;
    Obstacle obstacle(trouble, f);
    if (!obstacle.ready())
        QSKIP(qPrintable("cannot mount a tmpfs: " + obstacle.why()));
    f.writeFile("Tarifwacht.dll", otherRecords(others) + Provider);
    f.start();
    f.goOnline(probed);
    f.tick();
    const QByteArray before = f.readFile("Tarifwacht.dll");
    QVERIFY(f.stored("MeinProvider", "LastStart") != "(nie)");

    obstacle.raise();
    f.tick(59);
    f.goOffline();
    f.tick();
    QCOMPARE(f.readFile("Tarifwacht.dll"), before);
    QCOMPARE(f.dialogs.notices.size(), 1);
    const QString notice = f.dialogs.notices[0].text;
    QVERIFY2(notice.startsWith("Die Verbindungsdaten lassen sich nicht in die Datei »" +
                               f.path("Tarifwacht.dll") + "« schreiben: "),
             qPrintable(notice));
    QVERIFY(notice.contains(trouble == Trouble::FullDisk
                                ? "Auf dem Datenträger ist kein Platz mehr frei."
                                : "Die Datei oder ihr Ordner ist schreibgeschützt."));
    QVERIFY(notice.contains("Tarifwacht behält die Buchung"));
    QVERIFY(f.dialogs.boxes.isEmpty()); // nothing waits for an answer

    // Retried at every tick, told once; the list still shows the connection.
    f.tick();
    f.tick();
    QCOMPARE(f.dialogs.notices.size(), 1);
    QCOMPARE(f.readFile("Tarifwacht.dll"), before);
    QCOMPARE(f.view.connectionText(f.view.selectedConnectionIndex()), "MeinProvider");

    // A new session goes on from the pending totals, not from the file's.
    f.goOnline(probed);
    f.tick();
    QCOMPARE(f.state().PeriodSeconds, 160.0);
    QCOMPARE(f.state().PeriodCosts, 61.0);
    f.tick(30);
    f.goOffline();
    f.tick();
    QCOMPARE(f.readFile("Tarifwacht.dll"), before);

    obstacle.clear();
    f.tick();
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), "191");
    QCOMPARE(f.stored("MeinProvider", "TotalCosts"), "92");
    QCOMPARE(f.stored("MeinProvider", "LastLen"), "31");
    QVERIFY(f.ledger().pending().isEmpty());
    QCOMPARE(f.dialogs.notices.size(), 1);
    if (others > 0)
        QCOMPARE(f.stored("Anderer 0", "TotalCosts"), "12,5");
    verifyWholeLines(f.readFile("Application.log"));
    QVERIFY(f.logLines().last().endsWith("' Ende - Dauer: 0:00:31 - Gesamt: 0:03:11") ||
            trouble == Trouble::FullDisk);

    // Writing works again: a later failure is told again.
    obstacle.raise();
    f.goOnline(probed);
    f.tick();
    QCOMPARE(f.dialogs.notices.size(), 2);
    obstacle.clear();
}

void TestPendingBookings::keptAcrossShutdown_data()
{
    QTest::addColumn<Trouble>("trouble");
    QTest::addColumn<int>("place"); // index into RecoveryFilePaths
    // The folder takes the recovery file; the state folder does when the disk is full.
    QTest::newRow("beside the data file") << Trouble::ReadOnlyFile << 0;
    QTest::newRow("in the state folder") << Trouble::FullDisk << 1;
}

void TestPendingBookings::keptAcrossShutdown()
{
    QFETCH(Trouble, trouble);
    QFETCH(int, place);

    QTemporaryDir stateHome;
    qputenv("XDG_STATE_HOME", stateHome.path().toUtf8());
    LogicFixture f;
    Obstacle obstacle(trouble, f);
    if (!obstacle.ready())
        QSKIP(qPrintable("cannot mount a tmpfs: " + obstacle.why()));
    f.writeFile("Tarifwacht.dll", Provider);
    f.start();
    f.goOnline("MeinProvider");
    f.tick();
    obstacle.raise();
    f.tick(59);
    f.program->Form_Unload(); // ended while online
    const QString recovery = RecoveryFilePaths(f.path("Tarifwacht.dll")).at(place);
    QVERIFY(QFile::exists(recovery));
    QVERIFY(f.dialogs.notices.last().text.contains(recovery));
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), "100");

    // The next start books it and says so in the log.
    obstacle.clear();
    f.program = std::make_unique<Program>(f.platform, f.view, *f.errorReport);
    f.start();
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), "159");
    QCOMPARE(f.stored("MeinProvider", "TotalCosts"), "60");
    QCOMPARE(f.stored("MeinProvider", "LastLen"), "59");
    QVERIFY(!QFile::exists(recovery));
    QVERIFY(f.logLines().last().contains("Ausstehende Buchung nachgetragen für 'MeinProvider'"));
    verifyWholeLines(f.readFile("Application.log"));

    // Booked once: a further start finds nothing more to book.
    f.program->Form_Unload();
    f.program = std::make_unique<Program>(f.platform, f.view, *f.errorReport);
    f.start();
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), "159");
    qunsetenv("XDG_STATE_HOME");
}

// The user deletes a record whose bookings wait: they go with it, and it stays deleted; a
// session after the deletion begins a record of its own.
void TestPendingBookings::deletedWhilePending()
{
    LogicFixture f;
    Obstacle obstacle(Trouble::ReadOnlyFile, f);
    f.writeFile("Tarifwacht.dll", otherRecords(1) + Provider);
    f.start();
    obstacle.raise();
    f.goOnline("MEINPROVIDER");
    f.tick();
    f.tick(59);
    f.goOffline();
    f.tick();
    QVERIFY(!f.ledger().pending().isEmpty());

    f.view.selectConnectionIndex(f.view.connectionCount() - 1);
    QCOMPARE(f.view.connectionText(f.view.selectedConnectionIndex()), "MeinProvider");
    f.dialogs.answers.enqueue(MessageAnswer::Yes);
    DeleteConnectionRecord(f.ctx());
    QVERIFY2(f.logLines().last().contains(
                 "Ausstehende Buchung verworfen für 'MeinProvider': der Eintrag wurde gelöscht"),
             qPrintable(f.logLines().last()));
    QCOMPARE(f.view.connectionCount(), 1);

    obstacle.clear();
    f.tick();
    f.tick();
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), "<missing>");
    QVERIFY(!f.readFile("Tarifwacht.dll").toLower().contains("meinprovider"));
    QCOMPARE(f.stored("Anderer 0", "TotalCosts"), "12,5");
    QVERIFY(f.ledger().pending().isEmpty());

    f.goOnline("MeinProvider");
    f.tick();
    f.tick(9);
    f.goOffline();
    f.tick();
    QCOMPARE(f.stored("MeinProvider", "PrevTotalLen"), "");
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), "10");
    QCOMPARE(f.stored("MeinProvider", "TotalCosts"), "0");
}

void TestPendingBookings::sessionEndAllOrNothing_data()
{
    QTest::addColumn<DurableStep>("step");
    QTest::newRow("create") << DurableStep::Create;
    QTest::newRow("write") << DurableStep::Write;
    QTest::newRow("sync") << DurableStep::Sync;
    QTest::newRow("rename") << DurableStep::Rename;
    QTest::newRow("sync folder") << DurableStep::SyncFolder;
}

void TestPendingBookings::sessionEndAllOrNothing()
{
    QFETCH(DurableStep, step);

    LogicFixture f;
    f.writeFile("Tarifwacht.dll", Provider);
    f.start();
    f.goOnline("MeinProvider");
    f.tick();
    f.tick(59);
    f.services.files.writeFault = [step](DurableStep at) { return at == step ? EIO : 0; };
    f.goOffline();
    f.tick();
    f.services.files.writeFault = nullptr;
    // Either the whole booking reached the file or none of it.
    const bool renamed = step == DurableStep::SyncFolder;
    QCOMPARE(f.stored("MeinProvider", "LastLen"), renamed ? "60" : "0");
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), renamed ? "160" : "100");
    QCOMPARE(f.stored("MeinProvider", "TotalCosts"), renamed ? "61" : "1");
    QCOMPARE(f.dialogs.notices.size(), 1);
    QVERIFY(f.dialogs.notices[0].text.contains("Ein-/Ausgabefehler"));

    f.tick();
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), "160");
    QCOMPARE(f.stored("MeinProvider", "TotalCosts"), "61");
    QVERIFY(f.ledger().pending().isEmpty());
}

QTEST_MAIN(TestPendingBookings)
#include "tst_pendingbookings.moc"
