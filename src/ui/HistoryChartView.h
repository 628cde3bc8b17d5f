/*
 * Declares a widget that holds a list of chart bars and a title, and redraws them whenever
 * setChart replaces both.
 */
#pragma once

#include "history/HistoryChart.h"

#include <QWidget>

// The history chart as a widget.
class HistoryChartView : public QWidget {
    Q_OBJECT
public:
    explicit HistoryChartView(QWidget* parent = nullptr);

    void setChart(QList<ChartBar> bars, QString title);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ChartBar> m_bars;
    QString m_title;
};
