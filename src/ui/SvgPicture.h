#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// An SVG resource drawn at the given size in device-independent pixels, sharp on screens
// with the given pixel ratio.
QPixmap RenderSvg(const QString& path, QSize size, qreal ratio);
