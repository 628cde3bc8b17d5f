#include "support/MakerAddresses.h"

#include "support/FileRead.h"

#include <QSettings>
#include <QStandardPaths>

MakerAddresses MakerAddresses::load()
{
    MakerAddresses addresses;
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Tarifwacht/Tarifwacht.conf");
    // Looked at first without blocking: a FIFO, a device or a huge file in its place leaves
    // the built-in addresses.
    constexpr qint64 MaxConfigSize = 64 * 1024;
    QByteArray bytes;
    int error = 0;
    if (!ReadRegularFile(file, MaxConfigSize, &bytes, &error))
        return addresses;
    const QSettings settings(file, QSettings::IniFormat);
    addresses.debugMail = settings.value("Maker/DebugMail", addresses.debugMail).toString();
    addresses.supportMail = settings.value("Maker/SupportMail", addresses.supportMail).toString();
    addresses.webSite = settings.value("Maker/WebSite", addresses.webSite).toString();
    return addresses;
}
