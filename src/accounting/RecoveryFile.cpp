/*
 * Turns pending events into a JSON object that holds a format number, the events array and a
 * SHA-256 hex digest of that array, and reads such a file back only when all three check out.
 * toJson and fromJson map one event each, with readBookingFacts handling the optional booking
 * fields, and parse refuses the whole file on any bad event. RecoveryFilePaths gives the place
 * beside the data file and then a name for that data file under the XDG state folder.
 * SaveRecoveryFile tries them in that order, while LoadRecoveryFiles reads them in reverse and
 * reports each file that is there, damaged or not.
 */
#include "accounting/RecoveryFile.h"

#include "platform/Files.h"
#include "support/DurableFile.h"
#include "support/FileRead.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// A recovery file holds a few sessions; anything much larger is no recovery file.
constexpr qint64 MaxRecoveryFileSize = 16 * 1024 * 1024;
// Written as the root's "format"; parse refuses a file with any other value.
constexpr int Format = 1;

// The name of each kind in the file, used by toJson to write it and by fromJson to look it up; a
// name not listed here makes the event unreadable.
constexpr std::array<std::pair<PendingEvent::Kind, const char*>, 4> KindNames{{
    {PendingEvent::Kind::Set, "set"},
    {PendingEvent::Kind::Booking, "booking"},
    {PendingEvent::Kind::NewPeriod, "new-period"},
    {PendingEvent::Kind::Delete, "delete"},
}};

QString stateHome()
{
    // As the XDG base directory rules require, an empty or relative value is ignored and the
    // default under the home folder is used.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.isEmpty() && QDir::isAbsolutePath(state))
        return state;
    return QDir::homePath() + QStringLiteral("/.local/state");
}

// An instant with its offset from UTC, so that it reads back as the same instant.
QString instantText(const QDateTime& instant)
{
    // Converting to a fixed offset keeps the instant but makes the ISO text carry the offset, e.g.
    // a local 12:00 at UTC+2 is written as 12:00:00+02:00.
    return instant.toOffsetFromUtc(instant.offsetFromUtc()).toString(Qt::ISODate);
}

qint64 bytesValue(quint64 bytes)
{
    // QJsonValue holds at most a qint64, so a larger count is written as that maximum.
    return qint64(std::min<quint64>(bytes, quint64(std::numeric_limits<qint64>::max())));
}

QDateTime readInstant(const QJsonValue& value)
{
    const QDateTime instant = QDateTime::fromString(value.toString(), Qt::ISODate);
    // A missing, non-string or unparsable value gives an invalid QDateTime. A valid one is brought
    // to local time, as SessionFacts expects its instants.
    return instant.isValid() ? instant.toLocalTime() : QDateTime();
}

// A byte count: a whole number of at least 0, written as JSON writes integers.
std::optional<quint64> readBytes(const QJsonValue& value)
{
    // toInteger yields the fallback -1 for a number with a fraction or out of qint64 range, so
    // 12.5, -3 and a string all give nothing.
    const qint64 number = value.isDouble() ? value.toInteger(-1) : -1;
    if (number < 0)
        return std::nullopt;
    return quint64(number);
}

// The facts a booking carries besides its start, seconds and price; an event of an older
// file has none of them. False for a value that is there but damaged.
bool readBookingFacts(const QJsonObject& object, PendingEvent& event)
{
    // Each key may be absent, which leaves the event's default, but a key that is present must
    // read back.
    if (object.contains("bytes")) {
        event.bytes = readBytes(object["bytes"]);
        if (!event.bytes)
            return false;
    }
    if (object.contains("end")) {
        event.end = readInstant(object["end"]);
        if (!event.end.isValid())
            return false;
    }
    if (object.contains("marks")) {
        if (!object["marks"].isArray())
            return false;
        for (const QJsonValue& entry : object["marks"].toArray()) {
            // An entry that is no object becomes an empty object, whose missing "at" then fails
            // the check below.
            const QJsonObject mark = entry.toObject();
            const QDateTime instant = readInstant(mark["at"]);
            const std::optional<quint64> bytes = readBytes(mark["bytes"]);
            if (!instant.isValid() || !bytes)
                return false;
            event.marks.push_back({instant, *bytes});
        }
    }
    if (object.contains("continued")) {
        if (!object["continued"].isBool())
            return false;
        event.continued = object["continued"].toBool();
    }
    if (object.contains("passes")) {
        if (!object["passes"].isArray())
            return false;
        for (const QJsonValue& entry : object["passes"].toArray()) {
            // An entry that is no string reads as empty text and so as an invalid date, which
            // refuses the event.
            const QDate day = QDate::fromString(entry.toString(), Qt::ISODate);
            if (!day.isValid())
                return false;
            event.passDays.push_back(day);
        }
    }
    return true;
}

QJsonObject toJson(const PendingEvent& event)
{
    QJsonObject object;
    for (const auto& [kind, name] : KindNames)
        if (kind == event.kind)
            object["kind"] = QLatin1String(name);
    object["id"] = event.id;
    object["connection"] = event.connection;
    // Only a Set writes "key", and every kind but Delete writes "value"; fromJson reads either as
    // empty text when it is absent.
    if (event.kind == PendingEvent::Kind::Set)
        object["key"] = event.key;
    if (event.kind != PendingEvent::Kind::Delete)
        object["value"] = event.value;
    if (event.kind == PendingEvent::Kind::Booking) {
        object["seconds"] = event.seconds;
        if (event.price)
            object["price"] = *event.price;
        // Only what the booking knows: an event without them is written as before.
        if (event.bytes)
            object["bytes"] = bytesValue(*event.bytes);
        if (event.end.isValid())
            object["end"] = instantText(event.end);
        if (!event.marks.empty()) {
            QJsonArray marks;
            for (const VolumeMark& mark : event.marks)
                marks.append(QJsonObject{{"at", instantText(mark.instant)},
                                         {"bytes", bytesValue(mark.bytes)}});
            object["marks"] = marks;
        }
        if (event.continued)
            object["continued"] = true;
        if (!event.passDays.empty()) {
            QJsonArray passes;
            for (const QDate& day : event.passDays)
                passes.append(day.toString(Qt::ISODate));
            object["passes"] = passes;
        }
    }
    return object;
}

std::optional<PendingEvent> fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    PendingEvent event;
    // A missing or non-string "kind" reads as empty text, which matches no name.
    const auto kind = std::find_if(KindNames.begin(), KindNames.end(), [&](const auto& entry) {
        return object["kind"].toString() == QLatin1String(entry.second);
    });
    if (kind == KindNames.end() || !object["id"].isString() || !object["connection"].isString())
        return std::nullopt;
    event.kind = kind->first;
    event.id = object["id"].toString();
    event.connection = object["connection"].toString();
    event.key = object["key"].toString();
    event.value = object["value"].toString();
    // An empty id or connection, or a Set without a key, is refused even though the types checked
    // out.
    if (event.id.isEmpty() || event.connection.isEmpty() ||
        (event.kind == PendingEvent::Kind::Set && event.key.isEmpty()))
        return std::nullopt;
    if (event.kind == PendingEvent::Kind::Booking) {
        if (!object["seconds"].isDouble())
            return std::nullopt;
        event.seconds = object["seconds"].toDouble();
        if (object.contains("price")) {
            if (!object["price"].isDouble())
                return std::nullopt;
            event.price = object["price"].toDouble();
        }
        if (!readBookingFacts(object, event))
            return std::nullopt;
    }
    return event;
}

QByteArray checksum(const QJsonArray& events)
{
    // The digest covers the compact form of the parsed array, not the file's bytes, so the
    // indentation RecoveryFileBytes writes plays no part, while any changed value does.
    return QCryptographicHash::hash(QJsonDocument(events).toJson(QJsonDocument::Compact),
                                    QCryptographicHash::Sha256)
        .toHex();
}

// The events of a file that is whole, or none.
std::optional<std::vector<PendingEvent>> parse(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonArray array = root["events"].toArray();
    // A non-array "events" reads as an empty array above; without the isArray check it could pass
    // as an empty file whose digest matches.
    if (root["format"].toInt() != Format || !root["events"].isArray() ||
        root["sha256"].toString().toLatin1() != checksum(array))
        return std::nullopt;
    std::vector<PendingEvent> events;
    // One bad event refuses the whole file. An empty array gives an empty list that is still
    // valid.
    for (const QJsonValue& value : array) {
        std::optional<PendingEvent> event = fromJson(value);
        if (!event)
            return std::nullopt;
        events.push_back(std::move(*event));
    }
    return events;
}

} // namespace

QStringList RecoveryFilePaths(const QString& dataFile)
{
    const QFileInfo data(dataFile);
    // The state folder serves every data file of the user: the name says which one it is for.
    const QByteArray key =
        QCryptographicHash::hash(data.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return {data.absolutePath() + QStringLiteral("/Tarifwacht.pending"),
            stateHome() + QStringLiteral("/Tarifwacht/Tarifwacht-") + QString::fromLatin1(key) +
                QStringLiteral(".pending")};
}

QByteArray RecoveryFileBytes(const std::vector<PendingEvent>& events)
{
    QJsonArray array;
    for (const PendingEvent& event : events)
        array.append(toJson(event));
    QJsonObject root;
    root["format"] = Format;
    root["events"] = array;
    root["sha256"] = QString::fromLatin1(checksum(array));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QString SaveRecoveryFile(Files& files, const std::vector<PendingEvent>& events,
                         const QString& dataFile)
{
    const QByteArray bytes = RecoveryFileBytes(events);
    for (const QString& path : RecoveryFilePaths(dataFile)) {
        // The folder is made first, as the state folder may not exist yet. Its result is not
        // checked: if the folder is missing, replace fails and the loop moves on to the next
        // place.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Returns at the first place that takes the bytes, so the second place is written only
        // when the first one fails.
        if (files.replace(path, bytes))
            return path;
    }
    return {};
}

std::vector<RecoveryFileContents> LoadRecoveryFiles(Files& files, const QString& dataFile)
{
    QStringList paths = RecoveryFilePaths(dataFile);
    // Reversed so that the state folder's file, which can only be the older one, comes first in
    // the result.
    std::reverse(paths.begin(), paths.end());
    std::vector<RecoveryFileContents> found;
    for (const QString& path : paths) {
        QByteArray bytes;
        int error = 0;
        const bool read = files.read(path, MaxRecoveryFileSize, &bytes, &error);
        // A missing file is skipped. Any other failed read, such as one over MaxRecoveryFileSize,
        // is reported as damaged with no events.
        if (!read && error == ENOENT)
            continue;
        RecoveryFileContents contents{path, true, {}};
        if (read) {
            if (std::optional<std::vector<PendingEvent>> events = parse(bytes)) {
                contents.damaged = false;
                contents.events = std::move(*events);
            }
        }
        found.push_back(std::move(contents));
    }
    return found;
}

QString SetRecoveryFileAside(const QString& path)
{
    // The name adds the local time to the second, so two moves of the same file within one second
    // would want the same name.
    const QString aside = path + QStringLiteral(".beschaedigt-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    // QFile::rename does not overwrite an existing file, so a name already taken also gives empty.
    return QFile::rename(path, aside) ? aside : QString();
}
