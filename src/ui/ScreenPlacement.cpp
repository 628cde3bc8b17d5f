/*
 * Halves the room left over on each axis, for example 800 minus 600 gives 100.
 */
#include "ui/ScreenPlacement.h"

QPoint CenterOnScreen(QSize screen, QSize window)
{
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}
