// A data file that cannot be read is not an empty one: nothing starts afresh, nothing is
// written over it, and the session that ends meanwhile is added once it can be read again.
#include "LogicFixture.h"

#include "accounting/RecoveryFile.h"
#include "support/FileRead.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <memory>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Unreadable { Folder, NoPermission, ReadError, Fifo, TooLarge };

// Two periods, and a tariff of one cent a second in units of ten seconds.
const QByteArray Mobilfunk = "[Connections\\Mobilfunk]\r\n"
                             "PrevFirstStart=01.01.2026 09:00:00\r\n"
                             "PrevTotalLen=133\r\n"
                             "PrevTotalCosts=0,28\r\n"
                             "FirstStart=01.02.2026 09:00:00\r\n"
                             "TotalLen=54\r\n"
                             "LastStart=01.02.2026 10:00:00\r\n"
                             "LastLen=54\r\n"
                             "TotalCosts=0,11\r\n"
                             "CostsPerMinute=0,6\r\n"
                             "SecondsPerUnit=10\r\n"
                             "CostsOfConnection=0\r\n";

// The data file made unreadable in one of the ways a user's machine does it, and made
// readable again.
class Outage {
public:
    Outage(Unreadable kind, LogicFixture& f) : m_kind(kind), m_f(f) {}
    ~Outage() { end(); }

    // Root reads every file: only a file-system user without that right is refused.
    bool possible() const
    {
        return m_kind != Unreadable::NoPermission || geteuid() != 0 || canDrop();
    }

    void begin()
    {
        const QString data = m_f.path("Tarifwacht.dll");
        switch (m_kind) {
        case Unreadable::Folder:
            QVERIFY(QFile::rename(data, data + ".weg"));
            QVERIFY(QDir().mkdir(data));
            break;
        case Unreadable::NoPermission:
            QVERIFY(QFile::setPermissions(data, {}));
            if (geteuid() == 0) {
                // The program's other files stay open to the user it now acts as.
                m_f.writeFile("Application.log", m_f.readFile("Application.log"));
                QVERIFY(QFile::setPermissions(m_f.dir.path(), QFile::Permissions(0x7777)));
                QVERIFY(
                    QFile::setPermissions(m_f.path("Application.log"), QFile::Permissions(0x6666)));
                ::setfsuid(65534);
                m_dropped = true;
            }
            break;
        case Unreadable::ReadError:
            m_f.services.files.readFault = [data](const QString& path) {
                return path == data ? EIO : 0;
            };
            break;
        case Unreadable::Fifo:
            // Opened the usual way, it would block the program until a writer came.
            QVERIFY(QFile::rename(data, data + ".weg"));
            QCOMPARE(::mkfifo(QFile::encodeName(data).constData(), 0600), 0);
            break;
        case Unreadable::TooLarge: {
            QVERIFY(QFile::rename(data, data + ".weg"));
            QFile large(data);
            QVERIFY(large.open(QIODevice::WriteOnly));
            QVERIFY(large.resize(65 * 1024 * 1024)); // sparse: it takes no room
            break;
        }
        }
        m_active = true;
    }

    void end()
    {
        if (!m_active)
            return;
        m_active = false;
        const QString data = m_f.path("Tarifwacht.dll");
        switch (m_kind) {
        case Unreadable::Folder:
            QDir().rmdir(data);
            QFile::rename(data + ".weg", data);
            break;
        case Unreadable::NoPermission:
            if (m_dropped)
                ::setfsuid(0);
            m_dropped = false;
            QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
            break;
        case Unreadable::ReadError:
            m_f.services.files.readFault = nullptr;
            break;
        case Unreadable::Fifo:
        case Unreadable::TooLarge:
            QFile::remove(data);
            QFile::rename(data + ".weg", data);
            break;
        }
    }

private:
    static bool canDrop()
    {
        const int before = ::setfsuid(65534);
        const bool dropped = ::setfsuid(uid_t(-1)) == 65534;
        ::setfsuid(before);
        return dropped;
    }

    Unreadable m_kind;
    LogicFixture& m_f;
    bool m_active = false;
    bool m_dropped = false;
};

} // namespace

Q_DECLARE_METATYPE(Unreadable)

class TestUnreadableData : public QObject {
    Q_OBJECT
private slots:
    void sessionWhileUnreadable_data();
    void sessionWhileUnreadable();
    void unreadableFromTheStart_data();
    void unreadableFromTheStart();
};

void TestUnreadableData::sessionWhileUnreadable_data()
{
    QTest::addColumn<Unreadable>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder in its place")
        << Unreadable::Folder << "An ihrer Stelle liegt ein Ordner.";
    QTest::newRow("no read permission")
        << Unreadable::NoPermission << "Es fehlt die Berechtigung, sie zu lesen.";
    QTest::newRow("read error") << Unreadable::ReadError
                                << "Der Datenträger meldet einen Ein-/Ausgabefehler.";
    QTest::newRow("FIFO in its place") << Unreadable::Fifo << "Sie ist keine gewöhnliche Datei.";
    QTest::newRow("too large") << Unreadable::TooLarge
                               << "Sie ist zu groß für eine Datei von Tarifwacht.";
}

void TestUnreadableData::sessionWhileUnreadable()
{
    QFETCH(Unreadable, kind);
    QFETCH(QString, reason);

    LogicFixture f;
    Outage outage(kind, f);
    if (!outage.possible())
        QSKIP("as root, reading cannot be refused: run as another user");
    f.writeFile("Tarifwacht.dll", Mobilfunk);
    // Written an hour ago, as a user's file is: its version read at the start is trusted
    // without a second look at its bytes.
    {
        QFile file(f.path("Tarifwacht.dll"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    }
    f.start();
    QCOMPARE(f.view.report(ReportSlot::PeriodCosts), "0,11");
    const QStringList logBefore = f.logLines();

    outage.begin();
    f.goOnline("Mobilfunk");
    f.tick();
    f.tick(16);
    f.goOffline();
    f.tick();
    f.tick();

    // Nothing started afresh, the figures go on from the last ones read, the reason told once.
    QCOMPARE(f.logLines().size(), logBefore.size() + 2); // the session's start and end
    QVERIFY(!f.logLines().join('\n').contains("Zähler initialisiert"));
    QCOMPARE(f.view.report(ReportSlot::PeriodStart), "01.02.2026 09:00:00");
    QCOMPARE(f.view.report(ReportSlot::PeriodCosts), "0,31");
    QCOMPARE(f.dialogs.notices.size(), 1);
    const QString notice = f.dialogs.notices[0].text;
    QVERIFY2(
        notice.contains("»" + f.path("Tarifwacht.dll") + "« lassen sich nicht lesen: " + reason),
        qPrintable(notice));
    QVERIFY(!notice.contains("schreibgeschützt"));
    if (kind == Unreadable::ReadError)
        QCOMPARE(f.readFile("Tarifwacht.dll"), Mobilfunk);
    const QString recovery = RecoveryFilePaths(f.path("Tarifwacht.dll")).at(0);
    QVERIFY(QFile::exists(recovery));

    outage.end();
    f.tick();
    QCOMPARE(f.stored("Mobilfunk", "PrevFirstStart"), "01.01.2026 09:00:00");
    QCOMPARE(f.stored("Mobilfunk", "PrevTotalLen"), "133");
    QCOMPARE(f.stored("Mobilfunk", "PrevTotalCosts"), "0,28");
    QCOMPARE(f.stored("Mobilfunk", "FirstStart"), "01.02.2026 09:00:00");
    QCOMPARE(f.stored("Mobilfunk", "TotalLen"), "71");
    QCOMPARE(f.stored("Mobilfunk", "TotalCosts"), "0,31");
    QCOMPARE(f.stored("Mobilfunk", "LastLen"), "17");
    QCOMPARE(f.stored("Mobilfunk", "CostsPerMinute"), "0,6");
    QVERIFY(!QFile::exists(recovery));

    // Added once.
    f.tick();
    f.tick();
    QCOMPARE(f.stored("Mobilfunk", "TotalLen"), "71");
    QCOMPARE(f.stored("Mobilfunk", "TotalCosts"), "0,31");
    QCOMPARE(f.dialogs.notices.size(), 1);
    QVERIFY(f.ledger().pending().isEmpty());
}

void TestUnreadableData::unreadableFromTheStart_data()
{
    QTest::addColumn<Unreadable>("kind");
    QTest::newRow("folder in its place") << Unreadable::Folder;
    QTest::newRow("read error") << Unreadable::ReadError;
}

// Nothing was ever read: the tariff of no other connection stands in, the session is priced
// with its own record's tariff once that can be read.
void TestUnreadableData::unreadableFromTheStart()
{
    QFETCH(Unreadable, kind);

    LogicFixture f;
    f.writeFile("Tarifwacht.dll", Mobilfunk +
                                      "[Connections\\Teuer]\r\nFirstStart=01.02.2026 09:00:00\r\n"
                                      "TotalLen=0\r\nTotalCosts=500\r\nCostsPerMinute=600\r\n");
    Outage outage(kind, f);
    outage.begin();
    f.start();
    QCOMPARE(f.view.connectionCount(), 0);
    f.goOnline("Mobilfunk");
    f.tick();
    f.tick(16);
    f.goOffline();
    f.tick();
    QCOMPARE(f.dialogs.notices.size(), 1);
    QVERIFY(!f.logLines().join('\n').contains("Zähler initialisiert"));

    outage.end();
    f.tick();
    QCOMPARE(f.stored("Mobilfunk", "PrevTotalLen"), "133");
    QCOMPARE(f.stored("Mobilfunk", "FirstStart"), "01.02.2026 09:00:00");
    QCOMPARE(f.stored("Mobilfunk", "TotalLen"), "71");
    QCOMPARE(f.stored("Mobilfunk", "TotalCosts"), "0,31");
    QCOMPARE(f.stored("Teuer", "TotalCosts"), "500");
    f.tick();
    QCOMPARE(f.stored("Mobilfunk", "TotalLen"), "71");
}

QTEST_MAIN(TestUnreadableData)
#include "tst_unreadabledata.moc"
