#pragma once

struct Context;

// Fills the figures and "Verb. erhalten" from the selected connection's record and
// loads its settings.
void ShowConnectionFigures(Context& ctx);

// Window background while online, button face while offline.
void HighlightFigures(Context& ctx, bool online);
