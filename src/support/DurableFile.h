#pragma once

#include "platform/FileWrite.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Replacing a whole file so that it holds either all its old bytes or all its new ones, also
// across a full disk, a kill or a power cut: the bytes go to a temporary file beside the
// target, every write is checked, the file is synced, renamed over the target, and the folder
// is synced so that the rename itself survives.

// Asked before each step of a replacement: an errno fails the step with it, 0 lets it run.
// How the scripted files fail a chosen step as a disk would.
using DurableFault = std::function<int(DurableStep)>;

// Replaces path by bytes. On failure the target keeps its old bytes (a failure of the last
// step, SyncFolder, comes after the rename: the new bytes are in place but may not survive a
// power cut) and no temporary file is left. A target without any write permission counts as
// read-only and is not replaced. A symbolic link is followed: the file it names is replaced.
// stamp: see FileStamp. fault, when given, is asked before each step.
bool ReplaceFileDurably(const QString& path, const QByteArray& bytes,
                        FileWriteError* error = nullptr, FileStamp* stamp = nullptr,
                        const DurableFault& fault = {});

// Removes temporary files that a replacement of path left behind when it was killed (also
// those of older versions, written the same way): path followed by "." and six letters or
// digits. Call only when no other process can be replacing path.
void RemoveLeftoverTemporaries(const QString& path);

// What went wrong, in German, for a message to the user.
QString DescribeWriteError(const FileWriteError& error);
