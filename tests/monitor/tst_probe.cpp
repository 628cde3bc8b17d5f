/*
 * Checks how the monitor learns which connection is up. ProbeConnection turns what a source
 * reports into a name, and these tests check that against a scripted source, a state file and a
 * route table. They also check how a setting picks the source. Every question to the file source
 * goes through probeAtTick, so the answer comes in the same turn of the event loop as the kernel's
 * report of the change just written, as it does at a real tick. Each test builds its own source
 * and temporary folder, so no state is carried between tests.
 */
#include "monitor/Probe.h"
#include "platform/linux/ConnectionSource.h"
#include "platform/linux/FileConnection.h"
#include "platform/linux/RouteConnection.h"
#include "platform/scripted/ScriptedConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

// Asks as the tick does: from a timer that comes due together with the kernel's report of a
// change just made, in the same turn of the event loop.
QString probeAtTick(ConnectionState& source)
{
    QString name;
    bool asked = false;
    QTimer tick;
    tick.setSingleShot(true);
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        name = ProbeConnection(source, ProbeMode::ProbeNamed);
        asked = true;
    });
    tick.start(1);
    // Sleeping past the 1 ms timeout makes the timer already due when the loop runs again, so its
    // timeout and any pending change report are handled together rather than one turn apart.
    QThread::msleep(5);
    // WaitForMoreEvents blocks instead of spinning until the slot has set asked; the slot runs
    // exactly once because the timer is single-shot.
    while (!asked)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return name;
}

} // namespace

class TestProbe : public QObject {
    Q_OBJECT
private slots:
    void namedRules_data();
    void namedRules();
    void basicModeNamesNothing();
    void fileSource();
    void fileSourceSeesEveryChange_data();
    void fileSourceSeesEveryChange();
    void routeTable_data();
    void routeTable();
    void sourceChoice_data();
    void sourceChoice();
};

void TestProbe::namedRules_data()
{
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("expected");
    QTest::newRow("dial-up entry") << "MeinProvider"
                                   << "MeinProvider";
    QTest::newRow("offline") << ""
                             << "";
    QTest::newRow("LAN- prefix") << "LAN-Verbindung"
                                 << "";
    QTest::newRow("lan- in any case") << "lan-xyz"
                                      << "";
    QTest::newRow("LAN with a blank is a name") << "LAN Verbindung"
                                                << "LAN Verbindung";
    // The explicit byte count keeps the embedded NUL that a plain literal would end at: 10 bytes
    // give "Mobil", NUL and "Rest", and the probe keeps only "Mobil".
    QTest::newRow("cut at the first NUL") << QString::fromUtf8("Mobil\0Rest", 10) << "Mobil";
    // The LAN- test sees the whole text before the cut, so "LAN-", NUL, "x" is dropped as a LAN
    // entry, while in the next row the cut leaves "LA", which is no LAN name and is kept.
    QTest::newRow("LAN- test before the cut") << QString::fromUtf8("LAN-\0x", 6) << "";
    QTest::newRow("NUL inside the prefix") << QString::fromUtf8("LA\0N-x", 6) << "LA";
    QTest::newRow("trailing blanks kept") << "Provider  "
                                          << "Provider  ";
    // CR and LF each become a blank and the closing bracket becomes ')', so a reported name can
    // never open a new line or section in the record.
    QTest::newRow("line break cannot reach a file") << "Evil\r\n[Connections\\X]"
                                                    << "Evil  [Connections\\X)";
    QTest::newRow("cut to the 888-character buffer") << QString(900, u'a') << QString(888, u'a');
    const QString emoji = QStringLiteral("\U0001F600");
    // The emoji is a surrogate pair of two UTF-16 units: 887 + 2 = 889 units exceeds 888, so the
    // whole first emoji goes; in the next row 886 + 2 = 888 fits exactly.
    QTest::newRow("never cut inside a character")
        << QString(887, u'a') + emoji + emoji << QString(887, u'a');
    QTest::newRow("a character that ends at the limit stays")
        << QString(886, u'a') + emoji + emoji << QString(886, u'a') + emoji;
}

void TestProbe::namedRules()
{
    QFETCH(QString, reported);
    QFETCH(QString, expected);
    ScriptedConnection connection;
    connection.name = reported;
    QCOMPARE(ProbeConnection(connection, ProbeMode::ProbeNamed), expected);
}

// In basic mode any non-empty report, even one with the LAN- prefix, becomes the fixed
// "Standard-Verbindung", and only an empty report means offline.
void TestProbe::basicModeNamesNothing()
{
    ScriptedConnection connection;
    connection.mode = ProbeMode::ProbeBasic;
    connection.name = "LAN-Verbindung";
    QCOMPARE(ProbeConnection(connection, ProbeMode::ProbeBasic),
             QStringLiteral("Standard-Verbindung"));
    connection.name.clear();
    QCOMPARE(ProbeConnection(connection, ProbeMode::ProbeBasic), QString());
}

void TestProbe::fileSource()
{
    QTemporaryDir dir;
    const QString state = dir.path() + "/state";
    const QString profiles = dir.path() + "/profiles";
    FileConnection source(state, profiles);
    QCOMPARE(source.capability(), ProbeMode::ProbeNamed);
    QCOMPARE(probeAtTick(source), QString()); // missing file

    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // Only the first line counts and its trailing CR is stripped; the file is UTF-8, as the umlaut
    // in a later write shows.
    write(state, "Mobil Surf\r\nzweite Zeile\n");
    QCOMPARE(probeAtTick(source), QStringLiteral("Mobil Surf"));
    write(state, "lan-eth0\n");
    QCOMPARE(probeAtTick(source), QString());
    write(state, "Müller-Funk");
    QCOMPARE(probeAtTick(source), QStringLiteral("Müller-Funk"));

    // HangUp empties the state file rather than deleting it, so the next probe reads an empty
    // first line and reports offline.
    QVERIFY(HangUp(source));
    QCOMPARE(QFile(state).size(), 0);
    QCOMPARE(probeAtTick(source), QString());

    write(profiles, "P1\r\n\nQ 2\n");
    // Empty lines are skipped and a blank inside a name is kept.
    QCOMPARE(source.profileNames(), (QStringList{"P1", "Q 2"}));

    // A state file whose folder does not exist makes the source unavailable; no named probing is
    // offered.
    FileConnection nowhere(dir.path() + "/no/such/folder/state", {});
    QCOMPARE(nowhere.capability(), ProbeMode::ProbeUnavailable);
}

void TestProbe::fileSourceSeesEveryChange_data()
{
    QTest::addColumn<bool>("folderLater");
    // Reported: the kernel tells of every change. Looked at: the folder came after the
    // source, so nothing reports and the source looks at the file's identity itself.
    QTest::newRow("reported") << false;
    QTest::newRow("looked at") << true;
}

// The source keeps what it read while the file stays the same, so every way of changing it
// must show at the next tick.
void TestProbe::fileSourceSeesEveryChange()
{
    QFETCH(bool, folderLater);
    QTemporaryDir dir;
    // In the "looked at" row the file lies in a subfolder that is created only after the source is
    // built, so the source cannot be watching that folder.
    const QString folder = dir.path() + (folderLater ? "/spaeter" : "");
    const QString state = folder + "/state";
    FileConnection source(state, {});
    QVERIFY(QDir().mkpath(folder));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    };
    const auto name = [&] { return probeAtTick(source); };

    QCOMPARE(name(), QString()); // not there yet
    write(state, "anbieter-a\ninterface=ppp0\n");
    QCOMPARE(name(), QStringLiteral("anbieter-a"));
    // Within the same second, in place, the same size.
    write(state, "anbieter-b\ninterface=ppp1\n");
    QCOMPARE(name(), QStringLiteral("anbieter-b"));
    // The interface comes from the interface= line of the same read, so it changes together with
    // the name.
    QCOMPARE(source.interfaceName(), QStringLiteral("ppp1"));
    // Replaced by a rename.
    write(state + ".neu", "anbieter-c\ninterface=ppp2\n");
    // A rename gives the path a new file while size and content layout stay alike, so only the
    // file's identity shows the change.
    QVERIFY(::rename(QFile::encodeName(state + ".neu"), QFile::encodeName(state)) == 0);
    QCOMPARE(name(), QStringLiteral("anbieter-c"));

    // Long after its last change the file is trusted by its identity; a change of the same
    // size still shows, and so does one whose modification time is set back.
    QTest::qWait(1100);
    QCOMPARE(name(), QStringLiteral("anbieter-c"));
    QFileInfo before(state);
    write(state, "anbieter-d\ninterface=ppp3\n");
    QFile touched(state);
    QVERIFY(touched.open(QIODevice::ReadWrite));
    // Setting the modification time back to its earlier value, with an unchanged size, leaves
    // neither time nor size as a sign of the change.
    QVERIFY(touched.setFileTime(before.lastModified(), QFileDevice::FileModificationTime));
    touched.close();
    QCOMPARE(name(), QStringLiteral("anbieter-d"));
    QCOMPARE(source.interfaceName(), QStringLiteral("ppp3"));

    // Written through another name of the same file.
    QVERIFY(::link(QFile::encodeName(state), QFile::encodeName(dir.path() + "/anderer")) == 0);
    write(dir.path() + "/anderer", "anbieter-e\ninterface=ppp4\n");
    QCOMPARE(name(), QStringLiteral("anbieter-e"));

    QVERIFY(QFile::remove(state));
    // Once the file is removed, both the name and the interface read empty, and nothing read
    // earlier is kept.
    QCOMPARE(name(), QString());
    QCOMPARE(source.interfaceName(), QString());

    // The folder itself goes and comes back: what the kernel reported of the old one says
    // nothing of the new one.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QDir().mkpath(folder));
    write(state, "anbieter-f\n");
    QCOMPARE(name(), QStringLiteral("anbieter-f"));
}

void TestProbe::routeTable_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<bool>("online");
    const QByteArray header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    // Destination 00000000 marks the default route, and flags 0003 are up plus gateway; 0002 in
    // the third row lacks the up bit, so that route does not count.
    QTest::newRow("default route")
        << header + "ppp0\t00000000\t0100000A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
        << true;
    QTest::newRow("only a local net")
        << header + "eth0\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
        << false;
    QTest::newRow("default route not up")
        << header + "ppp0\t00000000\t0100000A\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"
        << false;
    QTest::newRow("empty table") << header << false;
}

void TestProbe::routeTable()
{
    QFETCH(QByteArray, table);
    QFETCH(bool, online);
    QTemporaryDir dir;
    QFile file(dir.path() + "/route");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(table);
    file.close();
    RouteConnection source(file.fileName());
    QCOMPARE(source.capability(), ProbeMode::ProbeBasic);
    QCOMPARE(ProbeConnection(source, ProbeMode::ProbeBasic),
             online ? QStringLiteral("Standard-Verbindung") : QString());
    // A route file that cannot be opened makes the source unavailable instead of reporting
    // offline.
    QCOMPARE(RouteConnection(dir.path() + "/missing").capability(), ProbeMode::ProbeUnavailable);
}

void TestProbe::sourceChoice_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("mode");
    QTest::newRow("route") << "route" << int(ProbeMode::ProbeBasic);
    // The path after "file:" is taken as the state file; its folder exists, so named probing is
    // offered, while an empty path leaves nothing to read.
    QTest::newRow("file") << "file:/tmp/tarifwacht-state" << int(ProbeMode::ProbeNamed);
    QTest::newRow("file without a path") << "file:" << int(ProbeMode::ProbeUnavailable);
    QTest::newRow("unknown value") << "modem" << int(ProbeMode::ProbeUnavailable);
}

void TestProbe::sourceChoice()
{
    QFETCH(QString, setting);
    QFETCH(int, mode);
    const auto source = MakeConnectionSource(setting, {});
    // The mode column is stored as int, so both sides are cast for the comparison.
    QCOMPARE(int(DetectProbeMode(*source)), mode);
    // An unavailable source still gives a description that is not empty, presumably so the user
    // can be told why no probing is possible.
    if (mode == int(ProbeMode::ProbeUnavailable))
        QVERIFY(!source->description().isEmpty());
}

QTEST_GUILESS_MAIN(TestProbe)
#include "tst_probe.moc"
