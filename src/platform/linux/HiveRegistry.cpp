#include "platform/linux/HiveRegistry.h"

#include "platform/ConnectionState.h"
#include "platform/linux/XdgAutostart.h"
#include "support/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
#include <utility>

// File layout: one object per hive, named like the Windows root keys. A key is an object
// with "name" (absent for the hive itself), "values" and "keys" (its subkeys); a value is an
// object with "name", "type" and "data". Data is kept as the text it was given, whatever the
// type, so nothing is lost in a round trip.
namespace {

const QString kName = QStringLiteral("name");
const QString kType = QStringLiteral("type");
const QString kData = QStringLiteral("data");
const QString kValues = QStringLiteral("values");
const QString kKeys = QStringLiteral("keys");

const QStringList kDialUpProfilesKey = {QStringLiteral("remoteaccess"), QStringLiteral("Profile")};
const QStringList kCurrentVersionKey = {QStringLiteral("SOFTWARE"), QStringLiteral("Microsoft"),
                                        QStringLiteral("Windows"),
                                        QStringLiteral("CurrentVersion")};

QString hiveName(Hive hive)
{
    switch (hive) {
    case Hive::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case Hive::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    }
    return QStringLiteral("0x%1").arg(static_cast<quint32>(hive), 8, 16, QLatin1Char('0'));
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool samePath(const QStringList& parts, const QStringList& key)
{
    return parts.size() == key.size() &&
           std::equal(parts.begin(), parts.end(), key.begin(), sameName);
}

// Empty parts are skipped, so a doubled or trailing backslash names the same key.
QStringList splitPath(const QString& keyPath)
{
    return keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Index of the entry (key or value) with that name, or -1. Entries that are not objects with
// a text name, as a hand-edited file may hold, never match.
qsizetype indexOfName(const QJsonArray& entries, const QString& name)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonValue entryName = entries.at(i).toObject().value(kName);
        if (entryName.isString() && sameName(entryName.toString(), name))
            return i;
    }
    return -1;
}

// The key node at parts below the hive; the hive itself always exists.
std::optional<QJsonObject> findKey(const QJsonObject& root, Hive hive, const QStringList& parts)
{
    QJsonObject node = root.value(hiveName(hive)).toObject();
    for (const QString& part : parts) {
        const QJsonArray keys = node.value(kKeys).toArray();
        const qsizetype at = indexOfName(keys, part);
        if (at < 0)
            return std::nullopt;
        node = keys.at(at).toObject();
    }
    return node;
}

std::optional<QJsonObject> findValue(const QJsonObject& root, Hive hive, const QStringList& parts,
                                     const QString& valueName)
{
    const std::optional<QJsonObject> key = findKey(root, hive, parts);
    if (!key)
        return std::nullopt;
    const QJsonArray values = key->value(kValues).toArray();
    const qsizetype at = indexOfName(values, valueName);
    if (at < 0)
        return std::nullopt;
    return values.at(at).toObject();
}

// The node with the value stored at parts[depth..], missing keys created on the way. An
// existing key or value keeps the spelling of its name.
QJsonObject putInto(QJsonObject node, const QStringList& parts, qsizetype depth, QJsonObject value)
{
    if (depth == parts.size()) {
        QJsonArray values = node.value(kValues).toArray();
        const qsizetype at = indexOfName(values, value.value(kName).toString());
        if (at < 0) {
            values.append(value);
        } else {
            value[kName] = values.at(at).toObject().value(kName);
            values[at] = value;
        }
        node[kValues] = values;
        return node;
    }
    QJsonArray keys = node.value(kKeys).toArray();
    const qsizetype at = indexOfName(keys, parts.at(depth));
    QJsonObject child = at < 0 ? QJsonObject{{kName, parts.at(depth)}} : keys.at(at).toObject();
    child = putInto(child, parts, depth + 1, value);
    if (at < 0)
        keys.append(child);
    else
        keys[at] = child;
    node[kKeys] = keys;
    return node;
}

// Removes the value at parts[depth..]; false, and node untouched, when there is none.
bool dropFrom(QJsonObject& node, const QStringList& parts, qsizetype depth,
              const QString& valueName)
{
    if (depth == parts.size()) {
        QJsonArray values = node.value(kValues).toArray();
        const qsizetype at = indexOfName(values, valueName);
        if (at < 0)
            return false;
        values.removeAt(at);
        node[kValues] = values;
        return true;
    }
    QJsonArray keys = node.value(kKeys).toArray();
    const qsizetype at = indexOfName(keys, parts.at(depth));
    if (at < 0)
        return false;
    QJsonObject child = keys.at(at).toObject();
    if (!dropFrom(child, parts, depth + 1, valueName))
        return false;
    keys[at] = child;
    node[kKeys] = keys;
    return true;
}

} // namespace

HiveRegistry::HiveRegistry(QString hiveFile, ConnectionState* dialUpSource, XdgAutostart* autostart,
                           Files* files)
    : m_hiveFile(std::move(hiveFile)), m_dialUpSource(dialUpSource), m_autostart(autostart),
      m_files(files ? *files : m_disk)
{
}

QString HiveRegistry::defaultHiveFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarifwacht/registry.json");
}

HiveRegistry::Mapping HiveRegistry::mappingFor(Hive hive, const QStringList& parts,
                                               const QString& valueName) const
{
    if (hive != Hive::CurrentUser)
        return Mapping::None;
    if (parts.size() >= kDialUpProfilesKey.size() &&
        sameName(parts.at(0), kDialUpProfilesKey.at(0)) &&
        sameName(parts.at(1), kDialUpProfilesKey.at(1)))
        return Mapping::DialUpProfiles;
    if (!m_autostart)
        return Mapping::None;
    if (samePath(parts, kCurrentVersionKey + QStringList{QStringLiteral("Run")}))
        return Mapping::AutostartRun;
    if (samePath(parts, kCurrentVersionKey + QStringList{QStringLiteral("RunOnce")}))
        return Mapping::AutostartRunOnce;
    if (samePath(parts, kCurrentVersionKey + QStringList{QStringLiteral("Explorer"),
                                                         QStringLiteral("Shell Folders")}) &&
        sameName(valueName, QStringLiteral("Startup")))
        return Mapping::StartupFolder;
    return Mapping::None;
}

QString HiveRegistry::autostartName(Mapping mapping, const QString& valueName)
{
    return mapping == Mapping::AutostartRunOnce ? valueName + QStringLiteral("-RunOnce")
                                                : valueName;
}

bool HiveRegistry::hasValue(Hive hive, const QString& keyPath, const QString& valueName)
{
    const QStringList parts = splitPath(keyPath);
    switch (const Mapping mapping = mappingFor(hive, parts, valueName)) {
    case Mapping::None:
        return findValue(load(), hive, parts, valueName).has_value();
    case Mapping::DialUpProfiles: // the profiles are served as key names only
        return false;
    case Mapping::AutostartRun:
    case Mapping::AutostartRunOnce:
        return m_autostart->has(autostartName(mapping, valueName));
    case Mapping::StartupFolder:
        return true;
    }
    return false;
}

QString HiveRegistry::getString(Hive hive, const QString& keyPath, const QString& valueName)
{
    const QStringList parts = splitPath(keyPath);
    switch (const Mapping mapping = mappingFor(hive, parts, valueName)) {
    case Mapping::None: {
        const std::optional<QJsonObject> value = findValue(load(), hive, parts, valueName);
        return value ? value->value(kData).toString() : QString();
    }
    case Mapping::DialUpProfiles:
        return QString();
    case Mapping::AutostartRun:
    case Mapping::AutostartRunOnce:
        return m_autostart->command(autostartName(mapping, valueName));
    case Mapping::StartupFolder:
        return m_autostart->folder();
    }
    return QString();
}

void HiveRegistry::putValue(Hive hive, const QString& keyPath, const QString& valueName,
                            const QString& data, quint32 type)
{
    const QStringList parts = splitPath(keyPath);
    switch (const Mapping mapping = mappingFor(hive, parts, valueName)) {
    case Mapping::None: {
        QJsonObject root = load();
        const QJsonObject value{
            {kName, valueName}, {kType, static_cast<qint64>(type)}, {kData, data}};
        root[hiveName(hive)] = putInto(root.value(hiveName(hive)).toObject(), parts, 0, value);
        save(root);
        return;
    }
    case Mapping::AutostartRun:
    case Mapping::AutostartRunOnce:
        // Only a command line can start anything at login.
        if (type == RegSz || type == RegExpandSz)
            m_autostart->set(autostartName(mapping, valueName), data);
        return;
    case Mapping::DialUpProfiles: // belongs to the connection backend: nowhere to write
    case Mapping::StartupFolder:  // fixed by the desktop's conventions
        return;
    }
}

void HiveRegistry::dropValue(Hive hive, const QString& keyPath, const QString& valueName)
{
    const QStringList parts = splitPath(keyPath);
    switch (const Mapping mapping = mappingFor(hive, parts, valueName)) {
    case Mapping::None: {
        QJsonObject root = load();
        QJsonObject hiveNode = root.value(hiveName(hive)).toObject();
        // Nothing to drop means nothing to write: the file stays as it is.
        if (!dropFrom(hiveNode, parts, 0, valueName))
            return;
        root[hiveName(hive)] = hiveNode;
        save(root);
        return;
    }
    case Mapping::AutostartRun:
    case Mapping::AutostartRunOnce:
        m_autostart->remove(autostartName(mapping, valueName));
        return;
    case Mapping::DialUpProfiles:
    case Mapping::StartupFolder:
        return;
    }
}

QStringList HiveRegistry::subKeys(Hive hive, const QString& keyPath)
{
    const QStringList parts = splitPath(keyPath);
    if (mappingFor(hive, parts, QString()) == Mapping::DialUpProfiles) {
        if (parts.size() > kDialUpProfilesKey.size() || !m_dialUpSource)
            return {};
        return m_dialUpSource->profileNames();
    }

    QStringList names;
    if (const std::optional<QJsonObject> key = findKey(load(), hive, parts)) {
        for (const QJsonValue entry : key->value(kKeys).toArray()) {
            const QJsonValue name = entry.toObject().value(kName);
            if (name.isString())
                names.append(name.toString());
        }
    }

    // The keys leading to the profiles key exist whenever there is a source for it, so a
    // walk from the hive down finds it.
    if (m_dialUpSource && hive == Hive::CurrentUser && parts.size() < kDialUpProfilesKey.size()) {
        const bool onTheWay =
            std::equal(parts.begin(), parts.end(), kDialUpProfilesKey.begin(),
                       [](const QString& a, const QString& b) { return sameName(a, b); });
        const QString next = kDialUpProfilesKey.at(parts.size());
        if (onTheWay && std::none_of(names.begin(), names.end(),
                                     [&](const QString& n) { return sameName(n, next); }))
            names.append(next);
    }

    // Enumerated in alphabetical order, without regard to letter case, as the system
    // registry does, whatever order the keys were created in.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

QJsonObject HiveRegistry::load() const
{
    // The settings take a few kilobytes: a FIFO, a device or a huge file in the hive's place
    // reads as an empty hive instead of stopping or flooding the program.
    constexpr qint64 MaxHiveSize = 4 * 1024 * 1024;
    QByteArray bytes;
    int readError = 0;
    if (!m_files.read(m_hiveFile, MaxHiveSize, &bytes, &readError))
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A damaged file reads as an empty hive; the next write replaces it.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return document.object();
}

void HiveRegistry::save(const QJsonObject& root) const
{
    if (m_hiveFile.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_hiveFile).absolutePath());
    // A failed write leaves the old file whole; the registry reports no failures.
    m_files.replace(m_hiveFile, QJsonDocument(root).toJson(QJsonDocument::Indented));
}

void HiveRegistry::removeLeftoverFiles()
{
    if (!m_hiveFile.isEmpty())
        RemoveLeftoverTemporaries(m_hiveFile);
}
