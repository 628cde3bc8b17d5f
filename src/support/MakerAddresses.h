#pragma once

#include <QString>

// The maker's addresses. Defaults can be overridden in
// $XDG_CONFIG_HOME/Tarifwacht/Tarifwacht.conf, section [Maker].
struct MakerAddresses {
    QString debugMail = QStringLiteral("debug@kelvarn.example");
    QString supportMail = QStringLiteral("support@kelvarn.example");
    QString webSite = QStringLiteral("www.kelvarn.example");

    static MakerAddresses load();
};
