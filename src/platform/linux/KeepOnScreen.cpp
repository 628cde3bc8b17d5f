#include "platform/linux/KeepOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void KeepOnScreen(QWidget& box, const QWidget* owner)
{
    const bool besideOwner = owner && owner->isVisible();
    const QScreen* screen = besideOwner ? owner->screen() : box.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // An unmapped box has no frame yet; it will get one like its owner's.
    QMargins frame;
    if (besideOwner) {
        const QRect outer = owner->frameGeometry();
        const QRect inner = owner->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    // The position of a window is that of its frame.
    const QRect area = screen->availableGeometry();
    const QRect outer(box.pos(), box.size().grownBy(frame));
    const int x = qMax(area.left(), qMin(outer.left(), area.right() - outer.width() + 1));
    const int y = qMax(area.top(), qMin(outer.top(), area.bottom() - outer.height() + 1));
    if (x != outer.left() || y != outer.top())
        box.move(x, y);
}
