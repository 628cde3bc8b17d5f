/*
 * Turns per-bucket sums into a gapless run of month or day bars and paints them as cost and time
 * bar pairs between two value axes. ChartBars adds the sums of all connections per bucket and
 * fills the buckets in between with empty bars. PaintHistoryChart scales the bars with CostAxis
 * and TimeAxis and lays everything out in units of one text line. HistoryChartImage paints the
 * chart onto a white picture.
 */
#include "history/HistoryChart.h"

#include "history/ChartAxis.h"
#include "history/ReportText.h"

#include <QDate>
#include <QFontMetrics>
#include <QMap>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor CostColour(0x2b, 0x6c, 0xb0);
const QColor TimeColour(0xe0, 0x8a, 0x1e);
const QColor GridColour(0xdd, 0xdd, 0xdd);
const QColor TextColour(0x22, 0x22, 0x22);

QString shortLabel(const QString& bucket)
{
    // A 7-character bucket is a month, and it gets day 01 so that it parses as an ISO date. Months
    // show as MM/yy, days as dd.MM., and a bucket that is no date shows as it stands.
    const QDate date = QDate::fromString(
        bucket.size() == 7 ? bucket + QStringLiteral("-01") : bucket, Qt::ISODate);
    if (!date.isValid())
        return bucket;
    return bucket.size() == 7 ? date.toString(QStringLiteral("MM/yy"))
                              : date.toString(QStringLiteral("dd.MM."));
}

QString nextBucket(const QString& bucket, bool days)
{
    // An invalid date formats as an empty string, and that empty string ends the walk in
    // ChartBars.
    if (days)
        return QDate::fromString(bucket, Qt::ISODate).addDays(1).toString(Qt::ISODate);
    return QDate::fromString(bucket + QStringLiteral("-01"), Qt::ISODate)
        .addMonths(1)
        .toString(QStringLiteral("yyyy-MM"));
}

} // namespace

QList<ChartBar> ChartBars(const QList<HistoryStore::Sum>& sums, bool days)
{
    // QMap keeps its keys sorted, and ISO bucket strings sort by time, so the first and last key
    // are the earliest and latest bucket.
    QMap<QString, ChartBar> byBucket;
    for (const HistoryStore::Sum& sum : sums) {
        // The sums of several connections in one bucket add up into one bar.
        ChartBar& bar = byBucket[sum.bucket];
        bar.bucket = sum.bucket;
        bar.cost += sum.cost;
        bar.seconds += sum.seconds;
    }
    QList<ChartBar> bars;
    if (byBucket.isEmpty())
        return bars;
    const QString last = byBucket.lastKey();
    // A history of wrong dates must not make an endless chart: at most ten years of days.
    for (QString bucket = byBucket.firstKey(); bars.size() < 3700;
         bucket = nextBucket(bucket, days)) {
        // A bucket without sums gets a bar of zeros.
        ChartBar bar = byBucket.value(bucket);
        bar.bucket = bucket;
        bars << bar;
        // The walk stops at the last bucket, compared as strings, or when nextBucket yielded no
        // date.
        if (bucket >= last || bucket.isEmpty())
            break;
    }
    return bars;
}

void PaintHistoryChart(QPainter& painter, const QRect& area, const QList<ChartBar>& bars,
                       const QString& title, const QLocale& locale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont font = painter.font();
    // A 600-pixel-high area gives 15-pixel text, and any area under 400 pixels stays at 10.
    font.setPixelSize(std::max(10, area.height() / 40));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int line = metrics.height();

    // Title and legend on top.
    QFont titleFont = font;
    titleFont.setBold(true);
    titleFont.setPixelSize(font.pixelSize() * 5 / 4);
    painter.setFont(titleFont);
    painter.setPen(TextColour);
    painter.drawText(QRect(area.left(), area.top() + line / 2, area.width(), line * 3 / 2),
                     Qt::AlignHCenter | Qt::AlignVCenter, title);
    painter.setFont(font);

    // Starting at 0 keeps negative costs from pulling the axes below zero.
    double maxCost = 0;
    qint64 maxSeconds = 0;
    for (const ChartBar& bar : bars) {
        maxCost = std::max(maxCost, bar.cost);
        maxSeconds = std::max(maxSeconds, bar.seconds);
    }
    const ChartAxis costAxis = CostAxis(maxCost);
    const ChartAxis timeAxis = TimeAxis(maxSeconds);
    const QStringList costLabels = costAxis.labels(locale);
    const QStringList timeLabels = timeAxis.labels(locale);
    // This leaves room for the top label, one more digit and a line of gap.
    const int leftWidth =
        metrics.horizontalAdvance(costLabels.constLast() + QStringLiteral("0")) + line;
    const int rightWidth =
        std::max(metrics.horizontalAdvance(timeLabels.constLast() + QStringLiteral("0")) + line,
                 metrics.horizontalAdvance(timeAxis.unitName) / 2 + line / 2);
    // Three lines above the plot hold the title and axis names, and four below hold the bucket
    // labels and the legend.
    const QRect plot(area.left() + leftWidth, area.top() + line * 3,
                     area.width() - leftWidth - rightWidth, area.height() - line * 7);
    // When the area is too small for a plot, only the title is drawn.
    if (plot.width() < 20 || plot.height() < 20) {
        painter.restore();
        return;
    }

    // Grid and the two value axes.
    for (int i = 0; i <= costAxis.steps(); ++i) {
        const int y =
            plot.bottom() - int(std::lround(plot.height() * double(i) / costAxis.steps()));
        painter.setPen(GridColour);
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(CostColour);
        painter.drawText(QRect(area.left(), y - line / 2, leftWidth - line / 3, line),
                         Qt::AlignRight | Qt::AlignVCenter, costLabels.at(i));
    }
    painter.setPen(TimeColour);
    // Time labels sit at the time axis' own steps, which may fall between the grid lines.
    for (int i = 0; i <= timeAxis.steps(); ++i) {
        const int y =
            plot.bottom() - int(std::lround(plot.height() * double(i) / timeAxis.steps()));
        painter.drawText(QRect(plot.right() + line / 3, y - line / 2, rightWidth, line),
                         Qt::AlignLeft | Qt::AlignVCenter, timeLabels.at(i));
    }
    painter.setPen(TextColour);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.topLeft(), plot.bottomLeft());
    painter.drawLine(plot.topRight(), plot.bottomRight());
    painter.setPen(CostColour);
    painter.drawText(QRect(area.left(), area.top() + line * 2 - line / 2, leftWidth * 2, line),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kosten"));
    painter.setPen(TimeColour);
    painter.drawText(QRect(area.right() - rightWidth * 2, area.top() + line * 2 - line / 2,
                           rightWidth * 2, line),
                     Qt::AlignRight | Qt::AlignVCenter, timeAxis.unitName);

    // The bar pairs, and as many bucket labels as fit.
    if (!bars.isEmpty()) {
        // Each bar pair gets an equal slot: 30 bars on 600 pixels make 20-pixel slots.
        const double slot = double(plot.width()) / bars.size();
        // The cost bar sits left of the centre and the time bar right, each 35 % of the slot and
        // at least 1 pixel: 7 pixels in a 20-pixel slot.
        const int barWidth = std::max(1, int(slot * 0.35));
        const int labelWidth = metrics.horizontalAdvance(QStringLiteral("00.00.")) + line / 2;
        // Only every n-th bar is labelled so that labels don't overlap: a 50-pixel label over
        // 20-pixel slots gives ceil(2.5) = 3.
        const int every = std::max(1, int(std::ceil(labelWidth / slot)));
        for (qsizetype i = 0; i < bars.size(); ++i) {
            const ChartBar& bar = bars.at(i);
            const int centre = plot.left() + int(slot * i + slot / 2);
            const int costHeight =
                int(std::lround(plot.height() * costAxis.fraction(std::max(0.0, bar.cost))));
            const int hourHeight =
                int(std::lround(plot.height() * timeAxis.fraction(double(bar.seconds))));
            // The top is plot.bottom() - height + 1, so the bar's lowest row is plot.bottom(); a
            // height of zero draws nothing.
            painter.fillRect(
                QRect(centre - barWidth, plot.bottom() - costHeight + 1, barWidth, costHeight),
                CostColour);
            painter.fillRect(QRect(centre, plot.bottom() - hourHeight + 1, barWidth, hourHeight),
                             TimeColour);
            if (i % every == 0) {
                painter.setPen(TextColour);
                painter.drawLine(centre, plot.bottom(), centre, plot.bottom() + line / 3);
                painter.drawText(
                    QRect(centre - labelWidth, plot.bottom() + line / 2, labelWidth * 2, line),
                    Qt::AlignHCenter | Qt::AlignTop, shortLabel(bar.bucket));
            }
        }
    } else {
        painter.setPen(TextColour);
        painter.drawText(plot, Qt::AlignCenter, QStringLiteral("Keine Sitzungen"));
    }

    // Legend below the axis.
    const int legendY = plot.bottom() + line * 2;
    // The legend boxes are two thirds of a line high, centred on the text line.
    const int box = line * 2 / 3;
    const QString costLegend = QStringLiteral("Kosten");
    const QString timeLegend = QStringLiteral("Online-Zeit in ") + timeAxis.unitName;
    // This width is used only to centre the legend row.
    const int legendWidth = box * 2 + line * 2 + metrics.horizontalAdvance(costLegend) +
                            metrics.horizontalAdvance(timeLegend) + line;
    int x = area.left() + (area.width() - legendWidth) / 2;
    painter.fillRect(QRect(x, legendY + (line - box) / 2, box, box), CostColour);
    x += box + line / 3;
    painter.setPen(TextColour);
    painter.drawText(QRect(x, legendY, metrics.horizontalAdvance(costLegend) + 2, line),
                     Qt::AlignLeft | Qt::AlignVCenter, costLegend);
    x += metrics.horizontalAdvance(costLegend) + line;
    painter.fillRect(QRect(x, legendY + (line - box) / 2, box, box), TimeColour);
    x += box + line / 3;
    painter.drawText(QRect(x, legendY, metrics.horizontalAdvance(timeLegend) + 2, line),
                     Qt::AlignLeft | Qt::AlignVCenter, timeLegend);
    painter.restore();
}

QImage HistoryChartImage(const QList<ChartBar>& bars, const QString& title, const QSize& size,
                         const QLocale& locale)
{
    QImage image(size, QImage::Format_RGB32);
    // RGB32 has no alpha, so the picture is filled white first; ending the painter before the
    // return finishes the drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintHistoryChart(painter, image.rect(), bars, title, locale);
    painter.end();
    return image;
}
