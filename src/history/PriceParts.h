#pragma once

// What a booked session's price is made of, as the history keeps it: the parts add up to the
// session's cost. The share of a time window is not a part of its own: it lies in the time
// and the volume.
struct PriceParts {
    double time = 0;   // the started billing units of the session's time
    double volume = 0; // the started volume blocks beyond the bundle
    double pass = 0;   // the day passes the session began
    double dialIn = 0; // the price per dial-in
};
