/*
 * Picks the connection-state backend from the trimmed setting, compared case-insensitively. Empty
 * or "auto" takes NetworkManager when it answers on the system bus, otherwise the route source.
 * "networkmanager" and "route" force theirs, and "file:" passes the rest as a path. Any other
 * value yields an unavailable source whose description names that value and the allowed ones.
 */
#include "platform/linux/ConnectionSource.h"

#include "platform/linux/FileConnection.h"
#include "platform/linux/NetworkManagerConnection.h"
#include "platform/linux/RouteConnection.h"
#include "platform/linux/UnavailableConnection.h"

std::unique_ptr<ConnectionState> MakeConnectionSource(const QString& setting,
                                                      const QString& profilesFile)
{
    const QString value = setting.trimmed();
    const bool automatic = value.isEmpty() || value.compare(u"auto", Qt::CaseInsensitive) == 0;
    if (value.compare(u"networkmanager", Qt::CaseInsensitive) == 0 ||
        (automatic && NetworkManagerConnection::answers(QDBusConnection::systemBus())))
        return std::make_unique<NetworkManagerConnection>();
    if (automatic || value.compare(u"route", Qt::CaseInsensitive) == 0)
        return std::make_unique<RouteConnection>();
    if (value.startsWith(u"file:", Qt::CaseInsensitive))
        return std::make_unique<FileConnection>(value.mid(5), profilesFile);
    return std::make_unique<UnavailableConnection>(
        QStringLiteral("TARIFWACHT_CONNECTION=%1 (erlaubt: auto, networkmanager, route, "
                       "file:PFAD)")
            .arg(value));
}
