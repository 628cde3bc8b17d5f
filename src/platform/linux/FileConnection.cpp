#include "platform/linux/FileConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

FileConnection::FileConnection(QString stateFile, QString profilesFile)
    : m_stateFile(std::move(stateFile)), m_profilesFile(std::move(profilesFile))
{
}

ProbeMode FileConnection::capability()
{
    if (m_stateFile.isEmpty() || !QFileInfo(m_stateFile).dir().exists())
        return ProbeMode::ProbeUnavailable;
    return ProbeMode::ProbeNamed;
}

QList<QByteArray> FileConnection::firstLines() const
{
    QFile file(m_stateFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the first two lines matter; they are short, so a bounded read is enough.
    QList<QByteArray> lines = file.read(4096).split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

bool FileConnection::query(QString* rawName)
{
    const QList<QByteArray> lines = firstLines();
    if (lines.isEmpty() || lines.first().isEmpty())
        return false;
    if (rawName)
        *rawName = QString::fromUtf8(lines.first());
    return true;
}

QString FileConnection::interfaceName()
{
    const QList<QByteArray> lines = firstLines();
    if (lines.size() < 2 || lines.first().isEmpty() || !lines.at(1).startsWith("interface="))
        return {};
    return QString::fromUtf8(lines.at(1).mid(10)).trimmed();
}

bool FileConnection::hangUp()
{
    QFile file(m_stateFile);
    if (!file.exists())
        return false;
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

QStringList FileConnection::profileNames()
{
    QStringList names;
    if (m_profilesFile.isEmpty())
        return names;
    QFile file(m_profilesFile);
    if (!file.open(QIODevice::ReadOnly))
        return names;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            names << QString::fromUtf8(line);
    }
    return names;
}

QString FileConnection::description() const
{
    return QStringLiteral("die Zustandsdatei %1")
        .arg(m_stateFile.isEmpty() ? QStringLiteral("(kein Pfad)") : m_stateFile);
}
