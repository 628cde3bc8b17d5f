/*
 * Checks SystemClock under four TZ rule strings given in full. Each row sets TZ, reads the clock
 * between two epoch readings, and converts that same instant to Qt local time. It restores TZ
 * before any check, so a failing comparison cannot leave the zone set for later rows.
 */
#include "platform/linux/SystemClock.h"

#include <QTest>

#include <cstdlib>
#include <ctime>

class TestSystemClock : public QObject {
    Q_OBJECT
private slots:
    void localFieldsAndInstant_data();
    void localFieldsAndInstant();
};

void TestSystemClock::localFieldsAndInstant_data()
{
    // Rules written out, so that the test needs no time-zone database.
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("central Europe") << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3");
    QTest::newRow("eastern America") << QByteArray("EST5EDT,M3.2.0,M11.1.0");
    QTest::newRow("half an hour") << QByteArray("IST-5:30");
    QTest::newRow("UTC") << QByteArray("UTC0");
}

// The reading shows the local date and time of the zone in force, and carries the true
// instant.
void TestSystemClock::localFieldsAndInstant()
{
    QFETCH(QByteArray, zone);
    // qgetenv alone cannot tell an unset TZ from an empty one, so the flag below decides between
    // putting the value back and unsetting it.
    const QByteArray previous = qgetenv("TZ");
    const bool hadPrevious = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", zone);

    const SystemClock clock;
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QDateTime now = clock.now();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    // The reference is built from the clock's own instant, not a second reading, so date and time
    // must match exactly even across a second boundary.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(now.toMSecsSinceEpoch(), Qt::LocalTime);
    const QDate localDate = local.date();
    const QTime localTime = local.time();
    const int localOffset = local.offsetFromUtc();

    if (hadPrevious)
        qputenv("TZ", previous);
    else
        qunsetenv("TZ");
    // tzset makes the C library read TZ again after the restore, so the restored zone governs
    // local time from here on.
    tzset();

    // The instant must lie between the two epoch readings, both ends included.
    QVERIFY(now.toMSecsSinceEpoch() >= before && now.toMSecsSinceEpoch() <= after);
    QCOMPARE(now.date(), localDate);
    QCOMPARE(now.time(), localTime);
    QCOMPARE(now.offsetFromUtc(), localOffset);
}

QTEST_GUILESS_MAIN(TestSystemClock)
#include "tst_systemclock.moc"
