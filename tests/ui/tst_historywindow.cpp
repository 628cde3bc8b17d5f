// The history window: the month table and chart of the chosen connection, following the
// history while the program adds sessions.
#include "history/HistoryStore.h"
#include "ui/HistoryChartView.h"
#include "ui/HistoryWindow.h"

#include <QComboBox>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>

namespace {

// Builds a session of exactly 600 seconds (end = start + 600 s) that ends offline and has a fixed
// tariff, so tests vary only connection, start and cost; each session adds 0:10:00 to its month's
// duration.
HistorySession session(const QString& connection, const QDateTime& start, double cost)
{
    HistorySession s;
    s.connection = connection;
    s.start = start;
    s.end = start.addSecs(600);
    s.seconds = 600;
    s.cost = cost;
    s.tariff = Tariff{0.1f, 60, 0};
    s.ended = SessionEnd::Offline;
    return s;
}

} // namespace

class TestHistoryWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void showsAndFollowsTheHistory();
    void startsWithoutHistory();
    void wholeOnASmallScreen_data();
    void wholeOnASmallScreen();
};

// Both the Qt default locale and the C locale are set to German, so the asserted texts have German
// month names ("Februar 2026") and decimal commas ("4,00"). QVERIFY2 fails the run if the system
// has no de_DE.UTF-8 locale.
void TestHistoryWindow::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8"), "de_DE.UTF-8");
}

// Three sessions are written across two connections. The window is then opened on "Tethering",
// switched to "Mobil" and refreshed after a fourth session is added.
void TestHistoryWindow::showsAndFollowsTheHistory()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    HistoryStore writer;
    QVERIFY(writer.open(folder + "Verlauf.sqlite", HistoryStore::Mode::ReadWrite));
    QVERIFY(writer.addAll({session("Mobil", QDateTime(QDate(2026, 1, 5), QTime(9, 0)), 1.0),
                           session("Mobil", QDateTime(QDate(2026, 2, 5), QTime(9, 0)), 2.5),
                           session("Tethering", QDateTime(QDate(2026, 2, 6), QTime(9, 0)), 4)}));

    // The connection box holds the two distinct connections. With "Tethering" preselected, the
    // table shows only its one February session, whose cost of 4 reads "4,00" in column 3.
    HistoryWindow window(folder, "Tethering");
    window.show();
    QCOMPARE(window.connectionBox()->count(), 2);
    QCOMPARE(window.connectionBox()->currentText(), QStringLiteral("Tethering"));
    QCOMPARE(window.monthTable()->rowCount(), 1);
    QCOMPARE(window.monthTable()->item(0, 0)->text(), QStringLiteral("Februar 2026"));
    QCOMPARE(window.monthTable()->item(0, 3)->text(), QStringLiteral("4,00"));

    // Changing the box reloads the table with Mobil's January and February rows in month order.
    // Row 1 is February, and column 2 holds its duration: one 600-second session gives 0:10:00.
    window.connectionBox()->setCurrentText("Mobil");
    QCOMPARE(window.monthTable()->rowCount(), 2);
    QCOMPARE(window.monthTable()->item(1, 2)->text(), QStringLiteral("0:10:00"));

    // A session booked by the running program appears at the next look.
    QVERIFY(writer.add(session("Mobil", QDateTime(QDate(2026, 2, 20), QTime(9, 0)), 0.5)));
    // The writer stays open and adds a session while the window lives; refreshIfChanged picks it
    // up and keeps the selection. February now counts 2 sessions, and its cost is 2.5 + 0.5 =
    // 3,00.
    window.refreshIfChanged();
    QCOMPARE(window.connectionBox()->currentText(), QStringLiteral("Mobil"));
    QCOMPARE(window.monthTable()->item(1, 1)->text(), QStringLiteral("2"));
    QCOMPARE(window.monthTable()->item(1, 3)->text(), QStringLiteral("3,00"));

    // The chart is drawn, not left empty.
    const QImage chart = window.chart()->grab().toImage();
    // grab renders the chart widget into an image even though nothing is painted on screen.
    QVERIFY(!chart.isNull());
    bool costBar = false;
    // Stops at the first match. Masking with 0xffffff drops the alpha byte, so only the RGB value
    // of each pixel is compared against the expected bar colour.
    for (int y = 0; y < chart.height() && !costBar; ++y)
        for (int x = 0; x < chart.width() && !costBar; ++x)
            costBar = (chart.pixel(x, y) & 0xffffff) == 0x2b6cb0;
    QVERIFY(costBar);
}

// The window opens on a folder without a store; it shows an empty table and must not create the
// file.
void TestHistoryWindow::startsWithoutHistory()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    HistoryWindow window(folder);
    window.show();
    QCOMPARE(window.monthTable()->rowCount(), 0);
    QVERIFY(!QFile::exists(folder + "Verlauf.sqlite")); // the window only reads

    // Once another writer creates the store, the next refresh finds it and selects its only
    // connection.
    HistoryStore writer;
    QVERIFY(writer.open(folder + "Verlauf.sqlite", HistoryStore::Mode::ReadWrite));
    QVERIFY(writer.add(session("Mobil", QDateTime(QDate(2026, 3, 1), QTime(9, 0)), 1)));
    window.refreshIfChanged();
    QCOMPARE(window.connectionBox()->currentText(), QStringLiteral("Mobil"));
    QCOMPARE(window.monthTable()->rowCount(), 1);
}

QTEST_MAIN(TestHistoryWindow)
void TestHistoryWindow::wholeOnASmallScreen_data()
{
    // Each row pairs the available screen area with the window size sizeFor must return, e.g.
    // 800x600 gives 720x540 and 640x480 gives 610x420.
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("size");
    QTest::newRow("large") << QSize(1920, 1050) << QSize(720, 640);
    QTest::newRow("800x600") << QSize(800, 600) << QSize(720, 540);
    QTest::newRow("800x600 with a panel") << QSize(800, 570) << QSize(720, 510);
    QTest::newRow("640x480") << QSize(640, 480) << QSize(610, 420);
}

// Whole on the screen, frame included; the chart keeps a readable height.
void TestHistoryWindow::wholeOnASmallScreen()
{
    QFETCH(QSize, available);
    QFETCH(QSize, size);
    QCOMPARE(HistoryWindow::sizeFor(available), size);
    QTemporaryDir dir;
    HistoryWindow window(dir.path() + u'/');
    // Resizing to sizeFor's result and showing must leave exactly that size, so no minimum size
    // pushes the window past the screen, while the chart keeps at least 240 pixels of height.
    window.resize(HistoryWindow::sizeFor(available));
    window.show();
    QCOMPARE(window.size(), size);
    QVERIFY(window.findChild<HistoryChartView*>()->height() >= 240);
}

#include "tst_historywindow.moc"
