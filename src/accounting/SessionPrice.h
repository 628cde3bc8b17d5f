#pragma once

#include <vector>

// What a part of a session's price is for.
enum class PricePart {
    Time,    // the started billing units of the session's time
    DialIn,  // the price per dial-in
    Volume,  // the started volume blocks beyond the bundle
    DayPass, // the day passes the session began
};

// A session's price and the parts it is made of. The total is the parts added in their order,
// so that the parts always account for the whole price, to the last bit.
class SessionPrice {
public:
    struct Line {
        PricePart part;
        double amount;
    };

    void add(PricePart part, double amount);

    double total() const { return m_total; }
    // The parts of that kind added up; 0 when the price has none.
    double part(PricePart part) const;
    const std::vector<Line>& lines() const { return m_lines; }

private:
    double m_total = 0;
    std::vector<Line> m_lines;
};
