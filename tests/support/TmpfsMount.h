#pragma once

#include <QString>
#include <QTemporaryDir>

// A small tmpfs of its own, to run out of space for real. Mounting needs root: a test that
// includes this header runs in a user and mount namespace of its own when not run as root
// (tests/support/own-mounts.sh). Where mounting is refused all the same, isMounted() is false
// and error() says why; a test then skips with a message that begins "cannot mount a tmpfs",
// which ctest reports as skipped.
class TmpfsMount {
public:
    // On a fresh temporary folder, or over the given one (whose files it then hides).
    explicit TmpfsMount(qint64 bytes, const QString& folder = QString());
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool isMounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + u'/' + name; }

    // Takes every free byte with a filler file; freeSpace() removes it again.
    void fill();
    void freeSpace();

private:
    QTemporaryDir m_dir;
    QString m_path;
    bool m_mounted = false;
    QString m_error;
};
