#pragma once

struct Context;
enum class TrayMouse : int;

// The main window and the tray icon: the window goes into the icon and comes back from it.

// "&Ausblenden" and the close box: hides the window into the tray icon, or minimizes it
// where no tray shows the icon, so that the program never becomes unreachable.
void PutWindowAway(Context& ctx);

// The desktop's tray came or went: a minimized window goes into the icon that now shows,
// a hidden one comes back minimized when the icon is gone.
void TrayChanged(Context& ctx, bool inTray);

// The tray icon's click: brings the main window back, unless the tariff dialog is open.
void RestoreMainWindow(Context& ctx);

// The mouse on the tray icon: a press or a double click brings the window back.
void TrayWindowProc(Context& ctx, TrayMouse mouse);
