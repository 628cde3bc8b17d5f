/*
 * Returns why writing `bytes` into `folder` would eat into the reserve there of
 * HistoryReservedBytes plus twice the data file's size, or an empty string when it would not or
 * when free space is unknown.
 */
#include "history/HistoryRoom.h"

#include "platform/DiskSpace.h"

#include <QFileInfo>

QString HistoryRoomProblem(DiskSpace& space, const QString& folder, qint64 bytes)
{
    const std::optional<qint64> free = space.available(folder);
    if (!free)
        return {}; // the system cannot say: the write itself will tell
    const qint64 dataFile = QFileInfo(folder + QStringLiteral("/Tarifwacht.dll")).size();
    const qint64 reserve = HistoryReservedBytes + 2 * dataFile;
    if (*free - bytes >= reserve)
        return {};
    return QStringLiteral("auf dem Datenträger blieben weniger als %1 MB frei, die der "
                          "Datendatei vorbehalten sind")
        .arg((reserve + 1024 * 1024 - 1) / (1024 * 1024));
}
