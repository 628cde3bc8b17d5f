#pragma once

#include "accounting/ProfileParse.h"
#include "accounting/RecordValues.h"
#include "support/DurableFile.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class ProfileCache;

// Reading and writing of profile files (sections in square brackets, "key=value" lines) with
// the rules of the Windows private-profile functions, because data files move between
// Windows and Linux machines. A file is parsed once per version: the parse is kept while the
// file's identity (device, inode, size, modification time to the nanosecond) stays in the
// ProfileCache its owner hands in, so every call still sees a change made by another program at
// once; without a cache every call reads the file afresh. Every write replaces the file
// atomically. Lines that a write does not touch keep their bytes and their line ends.

// The forms of section names, key names and values that a profile file can carry. Control
// characters become blanks; in section names "]" becomes ")", in key names "=" becomes a
// blank. The mapping works character by character, so "Connections\" + ProfileSafeName(n)
// equals ProfileSafeName("Connections\" + n). Reads and writes apply it themselves; other
// code uses it to compare names with what it finds in a file.
QString ProfileSafeName(const QString& name);
QString ProfileSafeKey(const QString& key);
QString ProfileSafeValue(const QString& value);

// Whether two section names address the same section: the Windows rule of the data file,
// which ignores letter case and the blanks and tabs around the name.
bool SameProfileName(const QString& a, const QString& b);

// The index of the first of names for which SameProfileName(prefix + it, prefix + name) holds,
// or -1; without a string made per name, for lists of thousands.
qsizetype IndexOfSameProfileName(const QStringList& names, const QString& prefix,
                                 const QString& name);

// The value of key in section of file, or defaultValue when the file, the section or the key
// does not exist or the file cannot be read. At most 32,766 characters are returned.
QString ReadProfileString(const QString& section, const QString& key, const QString& defaultValue,
                          const QString& file, ProfileCache* cache = nullptr);
// The same from one version of a file; none (nullptr) reads as a missing file.
QString ReadProfileString(const QString& section, const QString& key, const QString& defaultValue,
                          const ProfileParse* profile);

// The file as the reads see it now: an empty profile when it is missing, nullptr when it is
// there but cannot be read, with error (an errno, see DescribeReadError) saying why.
std::shared_ptr<const ProfileParse> ReadProfileFile(const QString& file, int* error = nullptr,
                                                    ProfileCache* cache = nullptr);

// Every key of the section with its value as ReadProfileString reads it (the first line of a
// key counts), in file order; none when the profile has no such section.
std::optional<RecordValues> ReadProfileSection(const ProfileParse& profile, const QString& section);

// Sets key to value in section of file, creating the file, the section or the key as needed.
// A file in Windows-1252 that cannot carry one of the texts is rewritten in UTF-8, with
// every text it holds. Without a key, removes the section with its keys (comment lines
// inside it stay); with a key but without a value,
// removes that key. Returns false, leaving the file as it was, when the file cannot be read
// or replaced, or when the key cannot be carried by the format (empty, or starting with "["
// or ";").
bool WriteProfileString(const QString& section, const std::optional<QString>& key,
                        const std::optional<QString>& value, const QString& file,
                        ProfileCache* cache = nullptr);

// One write of WriteProfileString.
struct ProfileWrite {
    QString section;
    std::optional<QString> key;
    std::optional<QString> value;
};

// The writes in order, each as WriteProfileString does it, in one replacement of the file:
// afterwards it holds all of them or none. A write whose key the format cannot carry refuses
// the whole list. When the file would not change it is not written. error, when given, says
// why the replacement failed.
bool WriteProfileStrings(const QString& file, const std::vector<ProfileWrite>& writes,
                         FileWriteError* error = nullptr, ProfileCache* cache = nullptr);

// The names of the sections whose header line is exactly "[" + prefix + name + "]" (prefix
// matched without regard to case), in file order, as they stand in the file.
QStringList ProfileSectionNames(const QString& prefix, const QString& file,
                                ProfileCache* cache = nullptr);
QStringList ProfileSectionNames(const QString& prefix, const ProfileParse& profile);

// Removes every section of that name: its header, keys and blank lines.
bool RemoveProfileSection(const QString& section, const QString& file,
                          ProfileCache* cache = nullptr);
