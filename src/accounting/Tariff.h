#pragma once

// A connection's tariff, money in the user's currency unit.
struct Tariff {
    float CostsPerMinute = 0;
    float SecondsPerUnit = 0;
    float CostsOfConnection = 0;
};
