/*
 * Builds the log text one start line and one end line per session.
 */
#include "MinuteSessionLog.h"

#include <QTime>

QByteArray MinuteSessionLog(QDate first, int count)
{
    QByteArray log;
    log.reserve(qsizetype(count) * 110);
    QDate day = first;
    for (int i = 0; i < count; ++i) {
        // Every fiftieth session moves to the next day, and sessions lie ten minutes apart. So i =
        // 49 starts at 16:10, and i = 50 starts at 08:00 on the next day.
        if (i > 0 && i % 50 == 0)
            day = day.addDays(1);
        const QTime start = QTime(8, 0).addSecs((i % 50) * 600);
        const QByteArray date = day.toString("dd.MM.yyyy").toLatin1();
        log += date + ' ' + start.toString("HH:mm:ss").toLatin1() + " Start 'Mobil'\r\n";
        log += date + ' ' + start.addSecs(60).toString("HH:mm:ss").toLatin1() +
               " 'Mobil' Ende - Dauer: 0:01:00 - Gesamt: 0:01:00\r\n";
    }
    return log;
}
