#pragma once

#include <QPoint>
#include <QSize>

// The top-left corner that centres a window on the screen; halves are dropped towards zero,
// and a window larger than the screen gets a negative position.
QPoint CenterOnScreen(QSize screen, QSize window);
