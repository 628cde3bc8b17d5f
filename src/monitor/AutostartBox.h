#pragma once

struct Context;

// The "&AutoStart" box of the main window, which shows and changes the program's entry for
// starting at login.

// Start-up: removes an old "Tarifwacht.lnk" from the startup folder, carrying the setting
// over to the Run entry, and sets the box from the Run entry. From then on the box is ready.
void AutostartInit(Context& ctx);

// Writes or removes the Run entry according to the box; nothing before AutostartInit.
void AutostartApply(Context& ctx);

// The click of the box.
void AutoStartChk_Click(Context& ctx);
