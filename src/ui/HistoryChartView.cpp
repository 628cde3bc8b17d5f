/*
 * A white widget that stores the bars and title it is given and paints them through
 * PaintHistoryChart on each paint event.
 */
#include "ui/HistoryChartView.h"

#include <QPainter>

HistoryChartView::HistoryChartView(QWidget* parent) : QWidget(parent)
{
    // Small enough that the history window fits a 640×480 screen.
    setMinimumSize(480, 240);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void HistoryChartView::setChart(QList<ChartBar> bars, QString title)
{
    m_bars = std::move(bars);
    m_title = std::move(title);
    // Only schedules a repaint; the new data is drawn on the next paint event.
    update();
}

void HistoryChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintHistoryChart(painter, rect(), m_bars, m_title, QLocale());
}
