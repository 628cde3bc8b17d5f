#include "accounting/SessionPrice.h"

void SessionPrice::add(PricePart part, double amount)
{
    // The first part is the total as it stands: 0 + -0 would lose the sign a sum of the same
    // amounts elsewhere keeps.
    m_total = m_lines.empty() ? amount : m_total + amount;
    m_lines.push_back({part, amount});
}

double SessionPrice::part(PricePart part) const
{
    double sum = 0;
    bool found = false;
    for (const Line& line : m_lines) {
        if (line.part != part)
            continue;
        sum = found ? sum + line.amount : line.amount;
        found = true;
    }
    return sum;
}
