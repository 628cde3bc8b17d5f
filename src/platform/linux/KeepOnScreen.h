#pragma once

class QWidget;

// Moves a box that is being shown, its size known, wholly onto the available area of its
// screen (the owner's while the owner is shown), title bar included as far as the owner's
// frame tells its size. The toolkit centres a box over its parent or on the screen but can
// leave the edge of a box that is taller or wider than the space beside the window outside.
void KeepOnScreen(QWidget& box, const QWidget* owner);
