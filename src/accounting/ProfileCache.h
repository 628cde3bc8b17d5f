#pragma once

#include "accounting/ProfileParse.h"
#include "platform/FileWrite.h"

#include <QString>

#include <memory>
#include <sys/types.h>
#include <vector>

class Files;

// The parse of each profile file, kept while the file keeps its identity (device, inode, size,
// modification time to the nanosecond): a session start reads some fifteen values from a file
// that may hold thousands of sections. Every call still sees a change made by another program
// at once: within the step of the clock that stamps modification times, where a change could
// leave the identity as it was, the bytes are compared as well. Whoever reads a file often keeps
// a cache of its own (the ledger one for its data file): two of them share nothing.
class ProfileCache {
public:
    // Reads and writes the files on disk directly.
    ProfileCache() = default;
    // Reads and writes them through files (the scripted ones fail where a test says).
    explicit ProfileCache(Files& files) : m_files(&files) {}

    // Files larger than this are no profile files of the program.
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

    // The parse of the file as it is now; an empty one for a missing file, nullptr when it
    // exists but cannot be read, with the reason in error (an errno, see DescribeReadError).
    std::shared_ptr<const ProfileParse> get(const QString& path, int* error = nullptr);

    // The modification time for a write of the file that begins now: a little before the stamp
    // clock's time, and no multiple of any step a file system stamps in. Whatever changes the
    // file afterwards is stamped later, so a version of the file that still carries it is the
    // one written, and needs no comparison of its bytes.
    static FileStamp stampForWrite();

    // Replaces the file by bytes (see Files::replace), through this cache's files.
    bool replace(const QString& path, const QByteArray& bytes, FileWriteError* error,
                 FileStamp* stamp);

    // After a write of the profile's bytes with that stamp: the next read needs no parse.
    void wrote(const QString& path, std::shared_ptr<const ProfileParse> profile,
               const FileStamp& stamp);

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const Identity&) const = default;
    };

    struct Entry {
        QString path;
        Identity identity;
        qint64 checkedAtNs = 0;
        bool ownStamp = false; // the identity carries the stamp of this program's write
        std::shared_ptr<const ProfileParse> profile;
    };

    // A few files per owner: old entries make room.
    static constexpr std::size_t Capacity = 4;

    // The clock the kernel stamps modification times with: its coarse wall clock.
    static qint64 stampClockNs();
    static Identity identityOf(const struct stat& info);
    static bool mayChangeUnseen(const Identity& identity, qint64 checkedAtNs);

    Entry* find(const QString& path);
    void forget(const QString& path);
    void put(const QString& path, const Identity& identity, qint64 checkedAtNs, bool ownStamp,
             std::shared_ptr<const ProfileParse> profile);

    Files* m_files = nullptr;
    std::vector<Entry> m_entries;
};
