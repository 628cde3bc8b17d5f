#pragma once

#include "platform/ConnectionState.h"

#include <QByteArray>
#include <QList>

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
    QList<QByteArray> firstLines() const;

    QString m_stateFile;
    QString m_profilesFile;
};
