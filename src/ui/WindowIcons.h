#pragma once

// Makes the program's icon the icon of every window and box that does not set its own (the
// main window shows the connection state in its own), so that no box carries the desktop's
// generic icon.
void UseProgramIconForEveryWindow();
