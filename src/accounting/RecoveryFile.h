#pragma once

#include "accounting/PendingEvent.h"

#include <QString>
#include <QStringList>

#include <vector>

class Files;

// Events the data file could not take wait in a small recovery file until it takes them,
// written as soon as they wait, so that a kill loses none of them: beside the data file, or,
// when that folder takes nothing (it is on the full disk), in $XDG_STATE_HOME/Tarifwacht/.
// It holds what happened, never totals, and a checksum of it: a file cut short or changed by
// hand is never booked in part.

// Both places, the one beside the data file first.
QStringList RecoveryFilePaths(const QString& dataFile);

// Writes the events to the first place that takes them and returns its path; empty when
// neither did.
QString SaveRecoveryFile(Files& files, const std::vector<PendingEvent>& events,
                         const QString& dataFile);

// The file's bytes for these events.
QByteArray RecoveryFileBytes(const std::vector<PendingEvent>& events);

// One recovery file found at start-up.
struct RecoveryFileContents {
    QString path;
    bool damaged = false; // cut short, changed, unreadable or no recovery file at all
    std::vector<PendingEvent> events;
};

// The recovery files of this data file that are there, the state folder's first (it can only
// be older: a save tries beside the data file first).
std::vector<RecoveryFileContents> LoadRecoveryFiles(Files& files, const QString& dataFile);

// Moves a damaged recovery file aside, to a name of its own beside it; returns that name, or
// empty when it could not be moved.
QString SetRecoveryFileAside(const QString& path);
