#pragma once

#include "platform/Registry.h"

#include <QString>
#include <QStringList>

// The program's five registry operations. None reports a failure.

bool RegHasValue(Registry& registry, Hive hive, const QString& keyPath, const QString& valueName);

// An empty text when the key or the value does not exist.
QString RegGetString(Registry& registry, Hive hive, const QString& keyPath,
                     const QString& valueName);

// Creates the key path as needed.
void RegPutValue(Registry& registry, Hive hive, const QString& keyPath, const QString& valueName,
                 const QString& data, quint32 valueType);

void RegDropValue(Registry& registry, Hive hive, const QString& keyPath, const QString& valueName);

// Replaces names by the subkey list: slot 0 empty, slots 1..n the names in enumeration order.
// A missing key gives the single empty slot 0.
void RegListSubKeys(Registry& registry, Hive hive, const QString& keyPath, QStringList& names);
