#pragma once

#include "platform/Registry.h"
#include "platform/linux/DiskFiles.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

class ConnectionState;
class XdgAutostart;

// The registry kept in one JSON file of our own. Key paths and value names are compared
// without regard to letter case and keep the spelling first used. The file is read on every
// call and replaced atomically on every change, so nothing is held between calls and several
// instances on the same file agree. The dial-up profiles key is not stored: its subkeys are
// the connection-state backend's profile names. With an autostart folder, the current user's
// Run and RunOnce keys are not stored either: their text values are XDG autostart entries
// (RunOnce ones named NAME-RunOnce), and the "Startup" shell folder is the autostart folder.
// The file is read and replaced through files, when given, else on disk directly.
class HiveRegistry : public Registry {
public:
    HiveRegistry(QString hiveFile, ConnectionState* dialUpSource, XdgAutostart* autostart = nullptr,
                 Files* files = nullptr);

    // $XDG_CONFIG_HOME/Tarifwacht/registry.json
    static QString defaultHiveFile();

    bool hasValue(Hive hive, const QString& keyPath, const QString& valueName) override;
    QString getString(Hive hive, const QString& keyPath, const QString& valueName) override;
    void putValue(Hive hive, const QString& keyPath, const QString& valueName, const QString& data,
                  quint32 type) override;
    void dropValue(Hive hive, const QString& keyPath, const QString& valueName) override;
    QStringList subKeys(Hive hive, const QString& keyPath) override;
    void removeLeftoverFiles() override;

private:
    // Values served by something other than the file; every operation asks this first.
    enum class Mapping { None, DialUpProfiles, AutostartRun, AutostartRunOnce, StartupFolder };
    Mapping mappingFor(Hive hive, const QStringList& parts, const QString& valueName) const;
    // The autostart entry that holds a value of the Run or RunOnce key.
    static QString autostartName(Mapping mapping, const QString& valueName);

    QJsonObject load() const;
    void save(const QJsonObject& root) const;

    QString m_hiveFile;
    ConnectionState* m_dialUpSource;
    XdgAutostart* m_autostart;
    DiskFiles m_disk;
    Files& m_files;
};
