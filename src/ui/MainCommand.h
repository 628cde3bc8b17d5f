#pragma once

// The buttons of the main window. The values number the window's Command1 buttons and must
// not change.
enum class MainCommand : int {
    Hide = 0,      // "&Ausblenden", also the close box
    Quit = 1,      // "&Ende"
    Info = 2,      // "&Info"
    Help = 3,      // "&Hilfe"
    NewPeriod = 4, // "&Neue Periode"
    Alarm = 5,     // "&Wecker"
    Tariff = 6,    // "&Tarif"
    DeleteLog = 7, // "&Protokoll löschen"
    ShowLog = 8,   // "Protokoll &zeigen"
    HangUp = 9,    // "&Auflegen"
};

constexpr int MainCommandCount = 10;
