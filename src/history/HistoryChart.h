#pragma once

#include "history/HistoryStore.h"

#include <QImage>
#include <QList>
#include <QLocale>
#include <QString>

class QPainter;

// One bar pair of the chart: the costs and the online time of a month or a day.
struct ChartBar {
    QString bucket; // "2026-03" or "2026-03-05"
    double cost = 0;
    qint64 seconds = 0;
};

// The sums of all given connections per bucket, with the months or days between them that
// have no sessions filled in as empty bars.
QList<ChartBar> ChartBars(const QList<HistoryStore::Sum>& sums, bool days);

// Bars of costs (left axis) and hours (right axis) per bucket, with axes, labels and legend.
void PaintHistoryChart(QPainter& painter, const QRect& area, const QList<ChartBar>& bars,
                       const QString& title, const QLocale& locale);

// The chart as a picture of the given size, on white.
QImage HistoryChartImage(const QList<ChartBar>& bars, const QString& title, const QSize& size,
                         const QLocale& locale);
