#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

enum class Hive : quint32 { CurrentUser = 0x80000001u, LocalMachine = 0x80000002u };

// Registry value types that hold text.
constexpr quint32 RegSz = 1;
constexpr quint32 RegExpandSz = 2;
constexpr quint32 RegMultiSz = 7;

// A small hierarchical store of named values under key paths ("a\b\c"), the program's
// counterpart of the Windows registry. No operation reports a failure.
class Registry {
public:
    virtual ~Registry() = default;
    virtual bool hasValue(Hive hive, const QString& keyPath, const QString& valueName) = 0;
    // The value's data; an empty text when the key or the value does not exist.
    virtual QString getString(Hive hive, const QString& keyPath, const QString& valueName) = 0;
    // Creates the key path as needed.
    virtual void putValue(Hive hive, const QString& keyPath, const QString& valueName,
                          const QString& data, quint32 type) = 0;
    virtual void dropValue(Hive hive, const QString& keyPath, const QString& valueName) = 0;
    // Names of the key's direct subkeys, in enumeration order; empty for a missing key.
    virtual QStringList subKeys(Hive hive, const QString& keyPath) = 0;
    // Removes what a write killed halfway left behind; only while no other copy can write.
    virtual void removeLeftoverFiles() {}
};
