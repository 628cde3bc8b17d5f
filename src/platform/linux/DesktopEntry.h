#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The keys of a Desktop Entry file's main group, read and written with the format's string
// escapes, and the quoting rules of its Exec key. Other groups and comments are not kept.
class DesktopEntry {
public:
    static DesktopEntry parse(const QByteArray& text);

    bool contains(const QString& key) const;
    // The unescaped value; empty when the key is absent.
    QString value(const QString& key) const;
    // Replaces the value of an existing key in place, else appends the key.
    void set(const QString& key, const QString& value);
    QByteArray toText() const;

    // An Exec value that runs exactly these arguments, the first being the program.
    static QString execLine(const QStringList& arguments);
    // The arguments an Exec value runs; field codes such as %U are dropped, %% is a %.
    static QStringList execArguments(const QString& exec);

private:
    QList<std::pair<QString, QString>> m_keys;
};
