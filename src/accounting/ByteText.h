#pragma once

#include <QLocale>
#include <QString>

// A volume as the window and the tray show it, in the steps of 1,024 that carriers' price lists
// count in: "0 B", "512 B", "1,5 KB", "3,00 MB", "1,25 GB". Bytes are whole, kilobytes have one
// place after the point, megabytes and every larger unit two; a figure that would round to
// 1.024 of its unit is shown as 1 of the next ("1,00 MB", not "1024,0 KB"). Halves round up.
// Numbers in the user's locale, without grouping.
QString FormatBytes(quint64 bytes);
QString FormatBytes(quint64 bytes, const QLocale& locale);
