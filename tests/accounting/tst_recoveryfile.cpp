// The recovery file: what happened while the data file could not take it, booked once at the
// next start, and never in part.
#include "LogicFixture.h"

#include "accounting/RecoveryFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One euro per second, so that the costs are the seconds.
const QByteArray Provider = "[Connections\\MeinProvider]\r\nFirstStart=01.02.2026 10:00:00\r\n"
                            "TotalLen=100\r\nLastStart=(nie)\r\nLastLen=0\r\nTotalCosts=1000\r\n"
                            "CostsPerMinute=60\r\nSecondsPerUnit=1\r\nCostsOfConnection=0\r\n";

void setWritable(LogicFixture& f, bool writable)
{
    QFile::setPermissions(f.path("Tarifwacht.dll"),
                          writable ? QFile::ReadOwner | QFile::WriteOwner : QFile::ReadOwner);
}

// A session of `seconds` while the data file is read-only, and the program killed after it:
// what it leaves is the recovery file beside the data file.
QString sessionThenKill(LogicFixture& f, qint64 seconds)
{
    setWritable(f, false);
    f.goOnline("MeinProvider");
    f.tick();
    f.tick(seconds - 1);
    f.goOffline();
    f.tick();
    // Killed: no shutdown runs.
    f.program = std::make_unique<Program>(f.platform, f.view, *f.errorReport);
    setWritable(f, true);
    return RecoveryFilePaths(f.path("Tarifwacht.dll")).at(0);
}

void restart(LogicFixture& f)
{
    f.program = std::make_unique<Program>(f.platform, f.view, *f.errorReport);
    f.start();
}

bool chattr(const QString& flag, const QString& path)
{
    QProcess process;
    process.start("chattr", {flag, path});
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

class TestRecoveryFile : public QObject {
    Q_OBJECT
private slots:
    void writtenAsSoonAsPendingAndBookedOnce();
    void damagedSetAside_data();
    void damagedSetAside();
    void unremovableBookedOnce_data();
    void unremovableBookedOnce();
};

void TestRecoveryFile::writtenAsSoonAsPendingAndBookedOnce()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", Provider);
    f.start();
    const QString recovery = sessionThenKill(f, 59);
    QVERIFY(QFile::exists(recovery));
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), "100");
    // What happened, not totals.
    const QByteArray bytes = f.readFile("Tarifwacht.pending");
    QVERIFY2(bytes.contains("\"seconds\": 59") && !bytes.contains("TotalLen"), bytes.constData());

    f.start();
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), "159");
    QCOMPARE(f.stored("MeinProvider", "TotalCosts"), "1059");
    QVERIFY(!QFile::exists(recovery));
    QVERIFY(f.logLines().last().contains("Ausstehende Buchung nachgetragen für 'MeinProvider'"));
    restart(f);
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), "159");
}

void TestRecoveryFile::damagedSetAside_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<bool>("cut");
    QTest::newRow("cut short") << QByteArray() << QByteArray() << true;
    QTest::newRow("bad key line") << QByteArray("{") << QByteArray("[bad=1\n{") << false;
    QTest::newRow("changed by hand")
        << QByteArray("\"seconds\": 59") << QByteArray("\"seconds\": 590") << false;
    QTest::newRow("a FIFO") << QByteArray("fifo") << QByteArray() << false;
    QTest::newRow("totals of an older kind")
        << QByteArray() << QByteArray("[Connections\\MeinProvider]\r\nTotalCosts=4\r\n[bad=1\r\n")
        << false;
}

void TestRecoveryFile::damagedSetAside()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(bool, cut);

    LogicFixture f;
    f.writeFile("Tarifwacht.dll", Provider);
    f.start();
    const QString recovery = sessionThenKill(f, 59);
    QByteArray bytes = f.readFile("Tarifwacht.pending");
    const bool fifo = from == "fifo";
    if (fifo) {
        // Opened the usual way, it would block the start until a writer came.
        QVERIFY(QFile::remove(recovery));
        QCOMPARE(::mkfifo(QFile::encodeName(recovery).constData(), 0600), 0);
    } else if (cut)
        bytes.truncate(bytes.size() * 2 / 3);
    else if (from.isEmpty())
        bytes = to;
    else
        bytes.replace(from, to);
    if (!fifo)
        f.writeFile("Tarifwacht.pending", bytes);
    const QByteArray data = f.readFile("Tarifwacht.dll");
    f.dialogs.notices.clear(); // the first run's, that writing failed

    f.start();
    // Nothing of it booked, set aside under a name of its own, the user and the log told.
    QCOMPARE(f.readFile("Tarifwacht.dll"), data);
    QVERIFY(!QFile::exists(recovery));
    const QStringList aside =
        QDir(f.dir.path())
            .entryList({"Tarifwacht.pending.beschaedigt-*"}, QDir::Files | QDir::System);
    QCOMPARE(aside.size(), 1);
    if (!fifo)
        QCOMPARE(f.readFile(aside.at(0)), bytes);
    QCOMPARE(f.dialogs.notices.size(), 1);
    QVERIFY(f.dialogs.notices[0].text.contains("»" + recovery + "« ist beschädigt"));
    QVERIFY(f.dialogs.notices[0].text.contains(aside.at(0)));
    QVERIFY(f.logLines().last().contains("Beschädigte Wiederherstellungsdatei '" + recovery +
                                         "' beiseitegelegt als '"));

    // Bookings go on as ever.
    f.goOnline("MeinProvider");
    f.tick();
    f.tick(9);
    f.goOffline();
    f.tick();
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), "110");
    QCOMPARE(f.stored("MeinProvider", "TotalCosts"), "1010");
    QCOMPARE(f.dialogs.notices.size(), 1);
    restart(f);
    QCOMPARE(f.dialogs.notices.size(), 1);
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), "110");
}

// A recovery file that cannot be removed stays, but the record names its sessions as booked:
// neither a later start nor sessions booked since undo or repeat them.
void TestRecoveryFile::unremovableBookedOnce_data()
{
    QTest::addColumn<bool>("immutable");
    // Root may remove any file from any folder, but not an immutable one; any other user
    // cannot remove a file from a folder without write permission.
    QTest::newRow("immutable file") << true;
    QTest::newRow("in a read-only folder") << false;
}

void TestRecoveryFile::unremovableBookedOnce()
{
    QFETCH(bool, immutable);
    QTemporaryDir stateHome;
    qputenv("XDG_STATE_HOME", stateHome.path().toUtf8());
    const auto unset = qScopeGuard([] { qunsetenv("XDG_STATE_HOME"); });
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", Provider);
    f.start();
    QString recovery = sessionThenKill(f, 11);
    if (immutable && !chattr("+i", recovery))
        QSKIP("chattr +i is refused here (it needs root and a file system that keeps the flag)");
    if (!immutable && geteuid() == 0)
        QSKIP("root removes files from a read-only folder: run as another user");
    const QString folder = stateHome.path() + "/Tarifwacht";
    if (!immutable) {
        // The state folder's recovery file, as a full disk leaves it.
        const QString inState = RecoveryFilePaths(f.path("Tarifwacht.dll")).at(1);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::rename(recovery, inState));
        recovery = inState;
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    const auto cleanup = qScopeGuard([&] {
        if (immutable)
            chattr("-i", recovery);
        else
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });

    f.start();
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), "111");
    QVERIFY(QFile::exists(recovery));
    QVERIFY(f.logLines().join('\n').contains("Wiederherstellungsdatei '" + recovery +
                                             "' lässt sich nicht entfernen"));

    f.goOnline("MeinProvider");
    f.tick();
    f.tick(9);
    f.goOffline();
    f.tick();
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), "121");
    QCOMPARE(f.stored("MeinProvider", "TotalCosts"), "1021");

    // Another wait for the same record, kept in a recovery file of its own.
    setWritable(f, false);
    f.goOnline("MeinProvider");
    f.tick();
    f.tick(4);
    f.goOffline();
    f.tick();
    QVERIFY(QFile::exists(f.ledger().pending().savedTo));
    QVERIFY(f.ledger().pending().savedTo != recovery);
    setWritable(f, true);
    f.tick();
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), "126");

    restart(f);
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), "126");
    QCOMPARE(f.stored("MeinProvider", "TotalCosts"), "1026");
    restart(f);
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), "126");
    QVERIFY(!f.logLines().last().contains("nachgetragen"));
}

QTEST_MAIN(TestRecoveryFile)
#include "tst_recoveryfile.moc"
