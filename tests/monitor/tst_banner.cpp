#include "LogicFixture.h"

#include "monitor/Banner.h"

#include <QTest>

class TestBanner : public QObject {
    Q_OBJECT
private slots:
    void scrollStaysInsideOneHalf_data();
    void scrollStaysInsideOneHalf();
    void pointerAndScrollFollowTheTicks();
};

void TestBanner::scrollStaysInsideOneHalf_data()
{
    QTest::addColumn<double>("draw");
    QTest::newRow("start at 0") << 0.0;
    QTest::newRow("start in the middle") << 0.5;
    QTest::newRow("start at the far end") << 0.99999;
}

void TestBanner::scrollStaysInsideOneHalf()
{
    QFETCH(double, draw);
    LogicFixture f;
    f.view.bannerWidth = 10; // half width 5
    f.random.value = draw;
    f.start();
    QList<int> lefts;
    for (int i = 0; i < 12; ++i) {
        ScrollBanner(f.ctx());
        lefts << f.view.bannerLeft;
        QVERIFY(f.view.bannerLeft <= 0 && f.view.bannerLeft >= -4);
    }
    // One twip to the right per step, back to -4 after 0.
    for (int i = 1; i < lefts.size(); ++i)
        QCOMPARE(lefts[i], lefts[i - 1] == 0 ? -4 : lefts[i - 1] + 1);
}

void TestBanner::pointerAndScrollFollowTheTicks()
{
    LogicFixture f;
    f.start();
    QList<int> frames;
    QList<int> lefts;
    for (int i = 0; i < 8; ++i) {
        f.tick();
        frames << f.view.pointerFrame;
        lefts << f.view.bannerLeft;
    }
    // Frame B from the first tick, frame A at every fourth: A shows one tick in four.
    QCOMPARE(frames, (QList<int>{1, 1, 1, 0, 1, 1, 1, 0}));
    // The first tick scrolls, then every fourth.
    QCOMPARE(lefts[0], lefts[3]);
    QCOMPARE(lefts[4], lefts[3] + 1);
    QCOMPARE(lefts[4], lefts[7]);
}

QTEST_MAIN(TestBanner)
#include "tst_banner.moc"
