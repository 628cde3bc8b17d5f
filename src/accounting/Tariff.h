#pragma once

// A connection's tariff, money in the user's currency unit.
struct Tariff {
    double CostsPerMinute = 0;
    double SecondsPerUnit = 0;
    double CostsOfConnection = 0;
};
