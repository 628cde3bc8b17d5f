#pragma once

#include <QByteArray>
#include <QSocketNotifier>

#include <memory>

// Tells, without a system call, whether a file may have changed since the last look: the
// kernel reports every change to the file and to its folder through inotify, and the event
// loop delivers the reports before it runs the timers of the same turn. Where the reports
// cannot be trusted (no inotify, a file system that may change behind this kernel's back,
// the folder gone) the answer is Unknown, and the caller looks at the file itself.
class FileChangeWatch {
public:
    enum class Look { Unchanged, Changed, Unknown };

    explicit FileChangeWatch(QByteArray path);
    ~FileChangeWatch();
    FileChangeWatch(const FileChangeWatch&) = delete;
    FileChangeWatch& operator=(const FileChangeWatch&) = delete;

    // What happened since the last look; the next look starts from now.
    Look look();
    // After the file was read: watch the file now at the path, which may be a new one.
    void watchFile();

private:
    void onReadable();
    void stopTrusting();

    QByteArray m_path;
    int m_fd = -1;
    int m_folderWatch = -1;
    bool m_trusted = false;
    bool m_changed = true;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
