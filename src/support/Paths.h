#pragma once

#include <QString>

// The program's folder for its files: $TARIFWACHT_DIR when set, else
// $XDG_DATA_HOME/Tarifwacht/. Created when missing; always ends with "/".
QString AppFolder();

// The path with a trailing separator ("/" here) unless it already ends with one.
QString AddBackslash(const QString& path);

// The real path of the running executable.
QString ProgramFilePath();

// The installed data folder (help pages, chimes): share/tarifwacht beside the bin folder that
// holds the program, wherever the tree was installed. Ends with "/".
QString InstalledDataFolder();

// An empty name stays empty, a name holding a "/" anywhere is taken as it is, any other
// name lies in AppFolder().
QString FullPath(const QString& name);

// True if an ordinary, visible file matches the path (which may hold * and ? in its last
// part). Folders and hidden (dot-) files do not count.
bool FileExists(const QString& path);
