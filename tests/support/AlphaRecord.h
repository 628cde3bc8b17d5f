#pragma once

#include <QByteArray>

// The record of the connection "Alpha" that the tariff dialogs' tests start from: 0,10 a
// minute in units of a minute, a last session of 90 seconds, a period of an hour.
inline const QByteArray AlphaRecord = "[Connections\\Alpha]\r\n"
                                      "LastStart=01.03.2026 10:00:00\r\n"
                                      "LastLen=90\r\n"
                                      "FirstStart=01.02.2026 08:00:00\r\n"
                                      "TotalLen=3600\r\n"
                                      "TotalCosts=1,5\r\n"
                                      "CostsPerMinute=0,1\r\n"
                                      "SecondsPerUnit=60\r\n"
                                      "CostsOfConnection=0\r\n";
