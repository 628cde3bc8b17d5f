#pragma once

#include "accounting/TimeWindow.h"

#include <QString>

#include <vector>

// The time windows as a record holds them: entries separated by ";", each
// "DAYS HH:MM-HH:MM PERMIN PERMB" with DAYS seven characters from Monday to Sunday, "1" for a
// day that counts, e.g. "0000011 00:00-24:00 0 0;1111111 22:00-06:00 0,01 0". The first
// window that holds an instant prices it.
struct TimeWindowsRead {
    std::vector<TimeWindow> windows;
    // The first entry that could not be read (counted from 0) and its text; -1 when all were.
    // A list with a damaged entry holds no windows at all: a price from part of the list would
    // be a different price without a word.
    int damagedEntry = -1;
    QString damagedText;

    bool ok() const { return damagedEntry < 0; }
};

// Reads the list strictly: every entry must be whole (blanks around fields are allowed, an
// empty entry is not); prices are numbers with a decimal comma or point, or in the user's
// locale; an empty text is no windows.
TimeWindowsRead ReadTimeWindows(const QString& text);

// Minutes since 00:00 as the list writes them: "HH:MM", 24:00 for the end of the day.
QString ClockText(int minutes);

// The list in the form ReadTimeWindows reads, prices as the data file writes numbers.
QString TimeWindowsText(const std::vector<TimeWindow>& windows);
