#pragma once

// A uniform random generator.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seedFromTimeOfDay() = 0;
    // A draw from [0, 1).
    virtual double next() = 0;
};
