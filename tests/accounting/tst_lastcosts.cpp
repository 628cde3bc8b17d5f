// The last session's price as booked: stored with the booking, shown as stored, and worked out
// from the length only for a record that holds none.
#include "LogicFixture.h"

#include "monitor/Figures.h"
#include "monitor/Records.h"
#include "monitor/Sessions.h"

#include <QTest>

#include <cerrno>

namespace {

// 0,60 per started minute and 0,05 per dial-in: 61 seconds cost 1,25.
const QByteArray Mobil = "[Connections\\Mobil]\r\nFirstStart=01.03.2026 00:00:00\r\n"
                         "TotalLen=100\r\nLastStart=01.03.2026 08:00:00\r\nLastLen=100\r\n"
                         "TotalCosts=2\r\nCostsPerMinute=0,6\r\nSecondsPerUnit=60\r\n"
                         "CostsOfConnection=0,05\r\n";

void session(LogicFixture& f, qint64 seconds)
{
    f.goOnline("Mobil");
    f.tick();
    f.tick(seconds - 1);
    f.goOffline();
    f.tick();
}

} // namespace

class TestLastCosts : public QObject {
    Q_OBJECT
private slots:
    void storedWithTheBooking();
    void storedAsTheFileWritesNumbers();
    void inTheSameReplacementAsTheBooking();
    void pricedWhenTheRecordIsWritten();
    void newPeriodHasNoBookedPrice();
    void shownAsBooked_data();
    void shownAsBooked();
    void changedTariffKeepsTheLastPrice_data();
    void changedTariffKeepsTheLastPrice();
};

void TestLastCosts::storedWithTheBooking()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", Mobil);
    f.start();
    QCOMPARE(f.stored("Mobil", "LastCosts"), "<missing>");
    session(f, 61);
    QCOMPARE(f.stored("Mobil", "LastLen"), "61");
    QCOMPARE(f.stored("Mobil", "LastCosts"), "1,25");
    QCOMPARE(f.stored("Mobil", "TotalCosts"), "3,25");
    session(f, 5);
    QCOMPARE(f.stored("Mobil", "LastCosts"), "0,65");
    QCOMPARE(f.stored("Mobil", "TotalCosts"), "3,9");
}

// Fifteen digits in the user's locale, no grouping: a tenth of a cent stays, and an amount
// the sum of binary fractions cannot hold exactly is written as the price it is.
void TestLastCosts::storedAsTheFileWritesNumbers()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", "[Connections\\Mobil]\r\nFirstStart=01.03.2026 00:00:00\r\n"
                                  "TotalLen=0\r\nTotalCosts=0\r\nCostsPerMinute=0,39\r\n"
                                  "SecondsPerUnit=10\r\nCostsOfConnection=1234,1\r\n");
    f.start();
    session(f, 10);
    QCOMPARE(f.stored("Mobil", "LastCosts"), "1234,165");
}

// The booked price reaches the file with the session or not at all, never alone.
void TestLastCosts::inTheSameReplacementAsTheBooking()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", Mobil);
    f.start();
    f.goOnline("Mobil");
    f.tick();
    f.tick(60);
    f.services.files.writeFault = [](DurableStep at) { return at == DurableStep::Write ? EIO : 0; };
    f.goOffline();
    f.tick();
    QCOMPARE(f.stored("Mobil", "LastLen"), "100");
    QCOMPARE(f.stored("Mobil", "LastCosts"), "<missing>");
    f.services.files.writeFault = nullptr;
    f.tick();
    QCOMPARE(f.stored("Mobil", "LastLen"), "61");
    QCOMPARE(f.stored("Mobil", "LastCosts"), "1,25");
    QCOMPARE(f.stored("Mobil", "TotalCosts"), "3,25");
}

// A session that ended while the record could not be read is priced with the record's own
// tariff when it is written, and that price is the booked one.
void TestLastCosts::pricedWhenTheRecordIsWritten()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", Mobil);
    f.services.files.readFault = [&](const QString& path) {
        return path == f.path("Tarifwacht.dll") ? EIO : 0;
    };
    f.start();
    session(f, 61);
    QCOMPARE(f.stored("Mobil", "LastCosts"), "<missing>");
    f.services.files.readFault = nullptr;
    f.tick();
    QCOMPARE(f.stored("Mobil", "LastLen"), "61");
    QCOMPARE(f.stored("Mobil", "LastCosts"), "1,25");
    QCOMPARE(f.stored("Mobil", "TotalCosts"), "3,25");
}

// A new period's last session has not happened: no price of the old period stands for it.
void TestLastCosts::newPeriodHasNoBookedPrice()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", Mobil);
    f.start();
    session(f, 61);
    QCOMPARE(f.stored("Mobil", "LastCosts"), "1,25");
    StartPeriod(f.ctx(), "Mobil");
    QCOMPARE(f.stored("Mobil", "LastLen"), "0");
    QCOMPARE(f.stored("Mobil", "LastCosts"), QString());
    QCOMPARE(f.stored("Mobil", "PrevTotalCosts"), "3,25");
}

void TestLastCosts::shownAsBooked_data()
{
    QTest::addColumn<QByteArray>("lastCosts"); // the key's line, if any
    QTest::addColumn<QString>("shown");
    // The record's 100 seconds cost 1,25 under its tariff.
    QTest::newRow("booked") << QByteArray("LastCosts=0,07\r\n") << "0,07";
    QTest::newRow("tenth of a cent") << QByteArray("LastCosts=0,065\r\n") << "0,07";
    QTest::newRow("record of an older version") << QByteArray() << "1,25";
    QTest::newRow("new period, nothing booked") << QByteArray("LastCosts=\r\n") << "1,25";
}

void TestLastCosts::shownAsBooked()
{
    QFETCH(QByteArray, lastCosts);
    QFETCH(QString, shown);
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", Mobil + lastCosts);
    f.start();
    QCOMPARE(f.view.report(ReportSlot::Costs), shown);
}

void TestLastCosts::changedTariffKeepsTheLastPrice_data()
{
    QTest::addColumn<bool>("booked"); // by this version, or a record of an older one
    QTest::addColumn<QString>("shownAfter");
    QTest::newRow("booked") << true << "1,25";
    // Only the length is known: the price follows the tariff, as it always did.
    QTest::newRow("record of an older version") << false << "11,00";
}

// What a session cost stays what it cost: a new tariff prices the sessions to come, also
// after a restart.
void TestLastCosts::changedTariffKeepsTheLastPrice()
{
    QFETCH(bool, booked);
    QFETCH(QString, shownAfter);
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", Mobil);
    f.start();
    if (booked)
        session(f, 100);
    QCOMPARE(f.view.report(ReportSlot::Costs), "1,25");
    f.state().tariff = Tariff{6, 1, 1}; // 100 seconds: 11,00
    SaveTariff(f.ctx(), "Mobil");
    ShowConnectionFigures(f.ctx());
    QCOMPARE(f.view.report(ReportSlot::Costs), shownAfter);
    f.program->Form_Unload();

    LogicFixture again;
    again.writeFile("Tarifwacht.dll", f.readFile("Tarifwacht.dll"));
    again.start();
    QCOMPARE(again.view.report(ReportSlot::Costs), shownAfter);
}

QTEST_MAIN(TestLastCosts)
#include "tst_lastcosts.moc"
