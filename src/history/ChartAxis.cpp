#include "history/ChartAxis.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxSteps = 5;

ChartAxis axisFor(double max, double smallestStep)
{
    ChartAxis axis;
    max = std::max(0.0, max);
    // Nothing to show: an axis of one whole unit.
    double step = 1;
    if (max > 0) {
        const double raw = max / MaxSteps;
        const double power = std::pow(10.0, std::floor(std::log10(raw)));
        step = 10 * power;
        for (const double factor : {1.0, 2.0, 5.0})
            if (factor * power >= raw * (1 - 1e-9)) {
                step = factor * power;
                break;
            }
        step = std::max(step, smallestStep);
    }
    axis.step = step;
    // The small allowance keeps a value that is a whole number of steps, up to the rounding
    // of its division, from getting a step of its own.
    axis.top = step * std::max(1.0, std::ceil(max / step - 1e-9));
    axis.decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    return axis;
}

} // namespace

int ChartAxis::steps() const
{
    return int(std::lround(top / step));
}

QStringList ChartAxis::labels(const QLocale& locale) const
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QStringList texts;
    for (int i = 0; i <= steps(); ++i)
        texts << plain.toString(i * step, 'f', decimals);
    return texts;
}

double ChartAxis::fraction(double value) const
{
    return value / unit / top;
}

ChartAxis CostAxis(double maxCost)
{
    ChartAxis axis = axisFor(maxCost, 0.01);
    // Money reads in whole units or in cents, never in tenths.
    if (axis.decimals > 0)
        axis.decimals = 2;
    return axis;
}

ChartAxis TimeAxis(qint64 maxSeconds)
{
    const bool minutes = maxSeconds < 3600;
    const double unit = minutes ? 60 : 3600;
    ChartAxis axis = axisFor(maxSeconds / unit, minutes ? 1 : 0.1);
    axis.unit = unit;
    axis.unitName = minutes ? QStringLiteral("Minuten") : QStringLiteral("Stunden");
    return axis;
}
