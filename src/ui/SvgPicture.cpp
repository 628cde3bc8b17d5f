/*
 * Renders an SVG resource into a pixmap that stays sharp at the given pixel ratio.
 */
#include "ui/SvgPicture.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

QPixmap RenderSvg(const QString& path, QSize size, qreal ratio)
{
    QSvgRenderer renderer(path);
    // At ratio 2, a size of 32 x 32 gives an image of 64 x 64 device pixels.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}
