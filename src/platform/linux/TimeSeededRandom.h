/*
 * The engine keeps its default seed until seedFromTimeOfDay runs.
 */
#pragma once

#include "platform/RandomSource.h"

#include <random>

class TimeSeededRandom : public RandomSource {
public:
    void seedFromTimeOfDay() override;
    double next() override;

private:
    std::mt19937 m_engine;
};
