#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// Reading the program's own files, and what a failed read means for the user. Tests make a
// read fail as a disk would through the platform's files (ScriptedFiles).

// Why a file that is there could not be read (an errno: EISDIR for a folder in its place,
// ENODEV for anything else that is no regular file, EFBIG for one too large to be the
// program's), in German, for a message to the user.
QString DescribeReadError(int code);

// Reads a whole file that is a regular file of at most limit bytes, opened without blocking
// (a FIFO in its place must not stop the program). False with error set (an errno as above)
// otherwise; a missing file gives ENOENT.
bool ReadRegularFile(const QString& path, qint64 limit, QByteArray* bytes, int* error);

// Whether the file that stat described as info can be read now: 0, or the errno a read would
// fail with. Only a file that denies someone reading is asked, so the common case costs no
// call; a file that lost its read permission keeps its identity, and a cache must not hide it.
int ReadPermissionError(const QString& path, const struct stat& info);
