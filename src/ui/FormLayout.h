#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// Forms are laid out in twips, 15 to a pixel at 96 dots per inch; Qt scales the pixels for
// other screens.
constexpr int TwipsPerPixel = 15;
QRect Twips(int left, int top, int width, int height);

// A font with Arial's widths (Liberation Sans, from fonts-liberation2): the layouts are tight
// and were made for them.
QFont FormFont(qreal points, bool bold = false);

// A top-left aligned label with the form's control name as its object name.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry);
