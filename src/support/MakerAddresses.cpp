#include "support/MakerAddresses.h"

#include <QSettings>
#include <QStandardPaths>

MakerAddresses MakerAddresses::load()
{
    MakerAddresses addresses;
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Tarifwacht/Tarifwacht.conf");
    const QSettings settings(file, QSettings::IniFormat);
    addresses.debugMail = settings.value("Maker/DebugMail", addresses.debugMail).toString();
    addresses.supportMail = settings.value("Maker/SupportMail", addresses.supportMail).toString();
    addresses.webSite = settings.value("Maker/WebSite", addresses.webSite).toString();
    return addresses;
}
