#pragma once

#include "platform/ConnectionState.h"
#include "platform/linux/FileChangeWatch.h"

#include <QByteArray>

#include <sys/stat.h>

#include <optional>

// A text file whose first line is the name of the connection the machine is online
// through; missing or empty means offline, and hanging up empties it. A pppd ip-up script
// can write the peer's name into it and ip-down empty it; an optional second line
// "interface=NAME" (pppd's $IFNAME) names the network interface. The dial-up profiles are the
// lines of a second file.
class FileConnection : public ConnectionState {
public:
    FileConnection(QString stateFile, QString profilesFile);

    ProbeMode capability() override;
    bool query(QString* rawName) override;
    bool hangUp() override;
    QStringList profileNames() override;
    QString description() const override;
    QString interfaceName() override;

private:
    // What the state file says, with the file's identity when it was read.
    struct Reading {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        timespec readAt{};
        QString name;
        QString interfaceName;
    };

    // The file as it is now: read again only when it may have changed since the last read.
    const Reading* current();

    QString m_stateFile;
    QByteArray m_statePath;
    QString m_profilesFile;
    FileChangeWatch m_watch;
    bool m_known = false; // m_reading tells the file as it was at the last look
    std::optional<Reading> m_reading;
};
