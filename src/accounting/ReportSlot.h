#pragma once

// The labels of the main window that show the status word and a connection's figures. The
// values number the window's Report labels and must not change.
enum class ReportSlot : int {
    Status = 0,         // "Online" / "Offline"
    LastStart = 1,      // "Letzte Verbindung am"
    Duration = 2,       // "Dauer" of the last or running session
    PeriodStart = 3,    // "Periode begonnen am"
    PeriodDuration = 4, // "Gesamtdauer"
    Costs = 5,          // "Kosten" of the last or running session
    PeriodCosts = 6,    // "Gesamtkosten"
    Volume = 7,         // "Volumen" of the last or running session
    PeriodVolume = 8,   // "Volumen der Periode"
};

constexpr int ReportSlotCount = 9;
