#pragma once

#include <QIcon>
#include <QString>

// An icon of an SVG resource that reads and parses the file only when it is first drawn or
// measured; until then it costs neither Qt's SVG code nor memory. The state pictures and the
// window icon of a program that waits hidden, without a tray, are never drawn at all.
QIcon LazySvgIcon(const QString& path);
