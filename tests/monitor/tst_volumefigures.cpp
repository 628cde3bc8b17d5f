// The session's and the period's volume beside time and money: in the tray's tip while online
// (only where the interface's counters are known; else the tip of old, to the byte), and in the
// window's rows "Volumen" and "Volumen der Periode", live, as booked and as the record keeps them.
#include "LogicFixture.h"

#include "monitor/Figures.h"
#include "monitor/MonitorState.h"
#include "platform/scripted/ScriptedInterfaceCounters.h"
#include "support/NotifyIcon.h"

#include <QTest>

namespace {

constexpr quint64 MB = 1024 * 1024;
constexpr quint64 GB = 1024 * MB;

// An hour, a minute and a second of the period before; with the tariff plan's keys, 1 GB less
// 3 MB of it.
QByteArray record(bool keepsVolume)
{
    QByteArray text = "[Connections\\Mobil]\r\nFirstStart=01.03.2026 00:00:00\r\n"
                      "TotalLen=3661\r\nTotalCosts=0\r\nCostsPerMinute=0\r\n"
                      "SecondsPerUnit=60\r\nCostsOfConnection=0\r\n";
    if (keepsVolume)
        text += "TotalBytes=" + QByteArray::number(GB - 3 * MB) + "\r\n";
    return text;
}

} // namespace

class TestVolumeFigures : public QObject {
    Q_OBJECT
private slots:
    void onlineTipAndRows_data();
    void onlineTipAndRows();
    void tipWithVolumeIsNotCutAt63();
    void rowsAfterTheBookingAndOfTheRecord();
};

void TestVolumeFigures::onlineTipAndRows_data()
{
    QTest::addColumn<bool>("counters");
    QTest::addColumn<bool>("keepsVolume");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("periodVolume");
    QTest::newRow("no counters: the tip of old")
        << false << true << "Tarifwacht: Mit Mobil online seit 1min, 2sec - Gesamt: 1h, 2min, 3sec"
        << "nicht erfasst"
        << "1021,00 MB"; // the period's earlier sessions, to which this one adds nothing known
    QTest::newRow("no counters, a record of old")
        << false << false << "Tarifwacht: Mit Mobil online seit 1min, 2sec - Gesamt: 1h, 2min, 3sec"
        << "nicht erfasst"
        << "nicht erfasst";
    QTest::newRow("counters and a record that keeps the volume")
        << true << true
        << "Tarifwacht: Mit Mobil online seit 1min, 2sec - 3,00 MB - Gesamt: 1h, 2min, 3sec - "
           "1,00 GB"
        << "3,00 MB"
        << "1,00 GB";
    QTest::newRow("counters, a record of old: the session's volume only")
        << true << false
        << "Tarifwacht: Mit Mobil online seit 1min, 2sec - 3,00 MB - Gesamt: 1h, 2min, 3sec"
        << "3,00 MB"
        << "nicht erfasst";
}

void TestVolumeFigures::onlineTipAndRows()
{
    QFETCH(bool, counters);
    QFETCH(bool, keepsVolume);
    QFETCH(QString, tip);
    QFETCH(QString, volume);
    QFETCH(QString, periodVolume);
    LogicFixture f;
    ScriptedInterfaceCounters& interfaces = f.services.counters;
    f.writeFile("Tarifwacht.dll", record(keepsVolume));
    if (counters) {
        f.connection.interface = QStringLiteral("wwan0");
        interfaces.counters["wwan0"] = {5000, 1000};
    }
    f.start();
    f.tick();
    f.goOnline("Mobil");
    f.tick();
    f.tick(61);
    if (counters)
        interfaces.counters["wwan0"] = {5000 + 3 * MB - 200000, 1000 + 200000};
    f.tick(1);
    // Without counters cut at 63 characters, as the tip always was.
    QCOMPARE(f.tray.tip, tip.left(counters ? LongTrayTipLength : TrayTipLength));
    QCOMPARE(f.view.reports[int(ReportSlot::Volume)], volume);
    QCOMPARE(f.view.reports[int(ReportSlot::PeriodVolume)], periodVolume);
}

void TestVolumeFigures::tipWithVolumeIsNotCutAt63()
{
    LogicFixture f;
    const QString name = QStringLiteral("Mobilfunk über das Telefon im Wohnzimmer");
    f.writeFile("Tarifwacht.dll",
                QStringLiteral("[Connections\\%1]\r\nTotalBytes=0\r\n").arg(name).toUtf8());
    f.connection.interface = QStringLiteral("usb0");
    f.services.counters.counters["usb0"] = {0, 0};
    f.start();
    f.tick();
    f.goOnline(name);
    f.tick();
    f.services.counters.counters["usb0"] = {1536, 0};
    f.tick(9);
    const QString full = QStringLiteral("Tarifwacht: Mit ") + name +
                         QStringLiteral(" online seit 9sec - 1,5 KB - Gesamt: 9sec - 1,5 KB");
    QVERIFY(full.size() > TrayTipLength && full.size() <= LongTrayTipLength);
    QCOMPARE(f.tray.tip, full);

    // Without counters it is cut where it always was.
    f.goOffline();
    f.tick();
    f.connection.interface.clear();
    f.goOnline(name);
    f.tick();
    QCOMPARE(f.tray.tip, (QStringLiteral("Tarifwacht: Mit ") + name +
                          QStringLiteral(" online seit 0sec - Gesamt: 9sec"))
                             .left(TrayTipLength));
}

void TestVolumeFigures::rowsAfterTheBookingAndOfTheRecord()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", record(true) +
                                      "[Connections\\Alt]\r\nFirstStart=01.03.2026 00:00:00\r\n"
                                      "TotalLen=0\r\nTotalCosts=0\r\n");
    f.connection.interface = QStringLiteral("wwan0");
    f.services.counters.counters["wwan0"] = {0, 0};
    f.start();
    f.tick();
    f.goOnline("Mobil");
    f.tick();
    f.services.counters.counters["wwan0"] = {2 * MB, MB};
    f.tick(10);
    f.goOffline();
    f.tick();
    // As booked.
    QCOMPARE(f.stored("Mobil", "LastBytes"), QString::number(3 * MB));
    QCOMPARE(f.stored("Mobil", "TotalBytes"), QString::number(GB));
    QCOMPARE(f.view.reports[int(ReportSlot::Volume)], QStringLiteral("3,00 MB"));
    QCOMPARE(f.view.reports[int(ReportSlot::PeriodVolume)], QStringLiteral("1,00 GB"));

    // Chosen in the list: a record of old keeps no volume; the other shows what it keeps.
    const auto choose = [&](const QString& name) {
        f.view.selectConnectionIndex(int(f.view.connections.indexOf(name)));
        ShowConnectionFigures(f.ctx());
    };
    choose("Alt");
    QCOMPARE(f.view.reports[int(ReportSlot::Volume)], QStringLiteral("nicht erfasst"));
    QCOMPARE(f.view.reports[int(ReportSlot::PeriodVolume)], QStringLiteral("nicht erfasst"));
    choose("Mobil");
    QCOMPARE(f.view.reports[int(ReportSlot::Volume)], QStringLiteral("3,00 MB"));
    QCOMPARE(f.view.reports[int(ReportSlot::PeriodVolume)], QStringLiteral("1,00 GB"));
}

QTEST_MAIN(TestVolumeFigures)
#include "tst_volumefigures.moc"
