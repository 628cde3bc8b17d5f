/*
 * Yields uniform doubles in [0, 1) from a Mersenne Twister seeded from milliseconds since
 * midnight.
 */
#include "platform/linux/TimeSeededRandom.h"

#include <QTime>

void TimeSeededRandom::seedFromTimeOfDay()
{
    m_engine.seed(std::mt19937::result_type(QTime::currentTime().msecsSinceStartOfDay()));
}

double TimeSeededRandom::next()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
}
