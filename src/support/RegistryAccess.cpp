/*
 * Forwards the program's registry calls to the platform Registry object; the only thing added is
 * the one-based shape of the subkey list.
 */
#include "support/RegistryAccess.h"

bool RegHasValue(Registry& registry, Hive hive, const QString& keyPath, const QString& valueName)
{
    return registry.hasValue(hive, keyPath, valueName);
}

QString RegGetString(Registry& registry, Hive hive, const QString& keyPath,
                     const QString& valueName)
{
    return registry.getString(hive, keyPath, valueName);
}

void RegPutValue(Registry& registry, Hive hive, const QString& keyPath, const QString& valueName,
                 const QString& data, quint32 valueType)
{
    registry.putValue(hive, keyPath, valueName, data, valueType);
}

void RegDropValue(Registry& registry, Hive hive, const QString& keyPath, const QString& valueName)
{
    registry.dropValue(hive, keyPath, valueName);
}

// A key with subkeys "A" and "B" gives {"", "A", "B"}, so names.size() - 1 is the count. Whatever
// names held before is dropped.
void RegListSubKeys(Registry& registry, Hive hive, const QString& keyPath, QStringList& names)
{
    // Callers walk slots 1..n, as with the one-based lists of the original interface.
    names = QStringList{QString()} + registry.subKeys(hive, keyPath);
}
