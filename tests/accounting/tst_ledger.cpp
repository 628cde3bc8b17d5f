// Two ledgers in one process, each on its own data file: records, the kept parse, the state of
// the file and the bookings waiting for it belong to one ledger only.
#include "PinnedLocale.h"

#include "accounting/Ledger.h"
#include "accounting/ProfileFile.h"
#include "platform/scripted/ScriptedClock.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

namespace {

// One euro a minute in units of a second, so that a minute costs one euro.
const QByteArray Mobil = "[Connections\\Mobil]\r\nFirstStart=01.02.2026 10:00:00\r\n"
                         "TotalLen=100\r\nLastStart=(nie)\r\nLastLen=0\r\nTotalCosts=1\r\n"
                         "CostsPerMinute=1\r\nSecondsPerUnit=1\r\nCostsOfConnection=0\r\n";

// Books a session of that length at that price, as the monitor does.
void closeSession(Ledger& ledger, const QString& connection, const QDateTime& start, double seconds,
                  double price, double periodSeconds)
{
    SessionFacts session;
    session.connection = connection;
    session.start = start;
    session.seconds = seconds;
    session.end = start.addSecs(qint64(seconds));
    SessionPrice priced;
    priced.add(PricePart::Time, price);
    ledger.closeSession(session, priced, {}, periodSeconds);
}

// A ledger on a data file of its own folder, with its own boxes and its own disk.
struct Account {
    explicit Account(ScriptedClock& clock)
        : ledger(clock, dialogs, files, folder.filePath("Tarifwacht.dll"))
    {
    }
    QString path() const { return ledger.dataFilePath(); }
    QString stored(const QString& connection, const QString& key) const
    {
        return ReadProfileString(QStringLiteral("Connections\\") + connection, key,
                                 QStringLiteral("<missing>"), path());
    }
    void write(const QByteArray& bytes) const
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A folder in the data file's place: it can be neither read nor replaced.
    void block() const
    {
        QVERIFY(QFile::rename(path(), path() + ".weg"));
        QVERIFY(QDir().mkdir(path()));
    }
    void unblock() const
    {
        QVERIFY(QDir().rmdir(path()));
        QVERIFY(QFile::rename(path() + ".weg", path()));
    }

    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    ScriptedFiles files;
    Ledger ledger;
};

} // namespace

class TestLedger : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void recordsApart();
    void pendingBookingsApart();
    void waitingDeletionTakesEverySpelling();
    void failingDisksApart();

private:
    std::unique_ptr<PinnedLocale> m_locale;
    std::unique_ptr<QTemporaryDir> m_programFolder; // the log's
    ScriptedClock m_clock;
};

void TestLedger::init()
{
    m_locale = std::make_unique<PinnedLocale>(PinnedLocale::german());
    m_programFolder = std::make_unique<QTemporaryDir>();
    qputenv("TARIFWACHT_DIR", m_programFolder->path().toUtf8());
}

void TestLedger::cleanup()
{
    qunsetenv("TARIFWACHT_DIR");
    m_programFolder.reset();
    m_locale.reset();
}

// The same name in both, by the sameness rule: each books into its own file only, and each
// reads its own records, also from the parse it keeps.
void TestLedger::recordsApart()
{
    Account a(m_clock);
    Account b(m_clock);
    a.write(Mobil);
    b.write(Mobil);
    QCOMPARE(a.ledger.read("Mobil", "TotalLen", ""), "100");
    QCOMPARE(b.ledger.read("Mobil", "TotalLen", ""), "100");

    const QDateTime start = m_clock.now();
    closeSession(a.ledger, "Mobil", start, 60, 1.0, 160);
    closeSession(b.ledger, "MOBIL", start, 120, 2.0, 220);
    QCOMPARE(a.stored("Mobil", "TotalLen"), "160");
    QCOMPARE(a.stored("Mobil", "TotalCosts"), "2");
    QCOMPARE(b.stored("Mobil", "TotalLen"), "220");
    QCOMPARE(b.stored("Mobil", "TotalCosts"), "3");
    QCOMPARE(a.ledger.read("mobil", "LastLen", ""), "60");
    QCOMPARE(b.ledger.read("mobil", "LastLen", ""), "120");

    b.ledger.startPeriod("Zweit");
    QCOMPARE(a.ledger.connectionNames(), QStringList{"Mobil"});
    QCOMPARE(b.ledger.connectionNames(), (QStringList{"Mobil", "Zweit"}));
    a.ledger.deleteRecord("Mobil");
    QCOMPARE(a.ledger.connectionNames(), QStringList());
    QCOMPARE(b.stored("Mobil", "TotalLen"), "220");
    QVERIFY(a.dialogs.notices.isEmpty());
    QVERIFY(b.dialogs.notices.isEmpty());
}

// A booking that waits in one ledger neither waits nor is written in the other; each tells
// its own user once, and each brings its own booking in when its file can be written.
void TestLedger::pendingBookingsApart()
{
    Account a(m_clock);
    Account b(m_clock);
    a.write(Mobil);
    b.write(Mobil);
    QCOMPARE(a.ledger.read("Mobil", "TotalLen", ""), "100"); // the version that stands in
    a.block();

    const QDateTime start = m_clock.now();
    closeSession(a.ledger, "Mobil", start, 60, 1.0, 160);
    QVERIFY(!a.ledger.pending().isEmpty());
    QCOMPARE(a.dialogs.notices.size(), 1);
    QCOMPARE(a.ledger.read("Mobil", "TotalLen", ""), "160");

    closeSession(b.ledger, "Mobil", start, 30, 0.5, 130);
    QVERIFY(b.ledger.pending().isEmpty());
    QVERIFY(b.dialogs.notices.isEmpty());
    QCOMPARE(b.stored("Mobil", "TotalLen"), "130");
    QCOMPARE(b.ledger.read("Mobil", "TotalLen", ""), "130");

    // The other ledger's file going the same way is news to its user, not a notice shown.
    b.block();
    QCOMPARE(b.ledger.read("Mobil", "TotalLen", ""), "130");
    QCOMPARE(b.dialogs.notices.size(), 1);
    QCOMPARE(a.dialogs.notices.size(), 1);
    b.unblock();

    QVERIFY(b.ledger.retryPending());
    QCOMPARE(b.stored("Mobil", "TotalLen"), "130");
    a.unblock();
    QVERIFY(a.ledger.retryPending());
    QVERIFY(a.ledger.pending().isEmpty());
    QCOMPARE(a.stored("Mobil", "TotalLen"), "160");
    QCOMPARE(a.stored("Mobil", "TotalCosts"), "2");
    QCOMPARE(b.stored("Mobil", "TotalLen"), "130");
    QCOMPARE(b.stored("Mobil", "TotalCosts"), "1,5");
}

// A record deleted under another spelling of its name, while the file cannot take it: the
// ledger's lists know it as gone at once, and the file loses it when it can be written.
void TestLedger::waitingDeletionTakesEverySpelling()
{
    Account a(m_clock);
    a.write(Mobil + "[Connections\\Zweit]\r\nTotalLen=5\r\n");
    QCOMPARE(a.ledger.connectionNames(), (QStringList{"Mobil", "Zweit"}));
    a.block();
    a.ledger.deleteRecord("MOBIL ");
    QCOMPARE(a.ledger.connectionNames(), QStringList{"Zweit"});
    a.unblock();
    QVERIFY(a.ledger.retryPending());
    QCOMPARE(a.stored("Mobil", "TotalLen"), "<missing>");
    QCOMPARE(a.stored("Zweit", "TotalLen"), "5");
    QCOMPARE(a.ledger.connectionNames(), QStringList{"Zweit"});
}

// A disk that fails under one ledger fails neither the other's reads nor its writes.
void TestLedger::failingDisksApart()
{
    Account a(m_clock);
    Account b(m_clock);
    a.write(Mobil);
    b.write(Mobil);
    a.files.writeFault = [](DurableStep) { return EIO; };
    const QDateTime start = m_clock.now();
    closeSession(a.ledger, "Mobil", start, 60, 1.0, 160);
    closeSession(b.ledger, "Mobil", start, 30, 0.5, 130);
    QVERIFY(!a.ledger.pending().isEmpty());
    QCOMPARE(a.stored("Mobil", "TotalLen"), "100");
    QVERIFY(b.ledger.pending().isEmpty());
    QCOMPARE(b.stored("Mobil", "TotalLen"), "130");

    a.files.writeFault = nullptr;
    b.files.readFault = [](const QString&) { return EIO; };
    QVERIFY(a.ledger.retryPending());
    QCOMPARE(a.stored("Mobil", "TotalLen"), "160");
    QVERIFY(!b.ledger.recordKnown("Zweit")); // its own file, and only it, reads as unreadable
    QVERIFY(a.ledger.recordKnown("Zweit"));
}

QTEST_GUILESS_MAIN(TestLedger)
#include "tst_ledger.moc"
