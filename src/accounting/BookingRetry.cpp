// The ledger's pending bookings: how they reach the data file, or wait for it in a recovery file.
#include "accounting/Ledger.h"

#include "accounting/ConnectionStore.h"
#include "accounting/Money.h"
#include "accounting/ProfileFile.h"
#include "accounting/RecoveryFile.h"
#include "platform/Dialogs.h"
#include "support/DurableFile.h"

#include <QFile>

#include <algorithm>

namespace {

const QString Title = QStringLiteral("Tarifwacht");

bool hasDeletion(const PendingBookings& pending, const QString& connection)
{
    const auto& events = pending.events();
    return std::any_of(events.begin(), events.end(), [&](const PendingEvent& e) {
        return e.kind == PendingEvent::Kind::Delete && SameConnection(e.connection, connection);
    });
}

// The ids a record names as booked after this write: its events, when a recovery file holds
// them, and those of recovery files that could not be removed.
QStringList bookedIds(const PendingBookings& pending, const QString& connection)
{
    QStringList ids;
    const bool inRecoveryFile = !pending.savedTo.isEmpty() || !pending.recoveredFrom.isEmpty();
    for (const PendingEvent& e : pending.events())
        if (inRecoveryFile && SameConnection(e.connection, connection) && !ids.contains(e.id))
            ids << e.id;
    for (const auto& [c, id] : pending.heldByStaleFiles)
        if (SameConnection(c, connection) && !ids.contains(id))
            ids << id;
    return ids;
}

struct Plan {
    std::vector<ProfileWrite> writes;
    QStringList initialised; // records a booking had to begin
    QStringList changed;     // records whose figures the events change
};

// The writes that add every pending event to the records as the file holds them now.
Plan plan(const PendingBookings& pending, const ProfileParse& profile)
{
    Plan plan;
    for (const QString& c : pending.connections()) {
        const QString section = ConnectionSection(c);
        std::optional<RecordValues> base = ReadProfileSection(profile, section);
        bool initialised = false;
        std::optional<RecordValues> record = pending.applied(c, base, &initialised);
        if (!record) {
            if (base)
                plan.writes.push_back({section, std::nullopt, std::nullopt});
            continue;
        }
        // Deleted and begun again: nothing of the old record stays.
        if (base && hasDeletion(pending, c)) {
            plan.writes.push_back({section, std::nullopt, std::nullopt});
            base.reset();
        }
        const qsizetype before = qsizetype(plan.writes.size());
        for (const auto& [key, value] : record->values())
            if (!base || base->value(key) != value)
                plan.writes.push_back({section, key, value});
        if (qsizetype(plan.writes.size()) > before)
            plan.changed << c;
        if (const QStringList ids = bookedIds(pending, c); !ids.isEmpty())
            plan.writes.push_back(
                {section, QString::fromLatin1(PendingBookings::BookedEventsKey), ids.join(u' ')});
        if (initialised)
            plan.initialised << c;
    }
    return plan;
}

QString describe(const PendingEvent& event)
{
    const QString record = u'[' + ConnectionSection(event.connection) + QStringLiteral("] ");
    switch (event.kind) {
    case PendingEvent::Kind::Set:
        return record + event.key + u'=' + event.value;
    case PendingEvent::Kind::Booking:
        return record + QStringLiteral("Sitzung ab ") + event.value + QStringLiteral(": ") +
               QString::number(qint64(event.seconds)) + QStringLiteral(" Sekunden, ") +
               (event.price ? FormatMoney(*event.price) : QStringLiteral("Preis offen"));
    case PendingEvent::Kind::NewPeriod:
        return record + QStringLiteral("neue Periode ab ") + event.value;
    case PendingEvent::Kind::Delete:
        return record + QStringLiteral("gelöscht");
    }
    return record;
}

} // namespace

// Writes the events into a recovery file when they changed since the last time, so that a
// kill or a power cut loses none of them.
void Ledger::keepInRecoveryFile()
{
    PendingBookings& pending = m_pending;
    if (!pending.unsaved)
        return;
    const QString saved = SaveRecoveryFile(m_files, pending.events(), m_dataFilePath);
    if (saved.isEmpty())
        return;
    pending.unsaved = false;
    // An earlier file holds fewer of them: the new one stands for it.
    if (!pending.savedTo.isEmpty() && pending.savedTo != saved)
        QFile::remove(pending.savedTo);
    pending.savedTo = saved;
}

// After the events reached the data file: their recovery files go. One that cannot be removed
// stays harmless, as the records name its events as booked.
void Ledger::removeRecoveryFiles(const QStringList& files, const std::vector<PendingEvent>& events)
{
    for (const QString& file : files) {
        if (QFile::remove(file) || !QFile::exists(file))
            continue;
        log(QStringLiteral("Wiederherstellungsdatei '") + file +
            QStringLiteral("' lässt sich nicht entfernen; ihre Buchungen sind "
                           "eingetragen und werden nicht noch einmal gebucht"));
        for (const PendingEvent& e : events)
            m_pending.heldByStaleFiles.emplace_back(e.connection, e.id);
    }
}

bool Ledger::retryPending()
{
    PendingBookings& pending = m_pending;
    if (pending.isEmpty())
        return true;
    // Nothing is written over a file whose contents are unknown; the look told the user why.
    const std::shared_ptr<const ProfileParse> profile = look();
    if (!readable()) {
        keepInRecoveryFile();
        return false;
    }
    const Plan plan = ::plan(pending, *profile);
    FileWriteError error;
    const bool written = WriteProfileStrings(m_dataFilePath, plan.writes, &error, &m_cache);
    // A failure after the rename leaves the new file in place: the events are in it, and
    // keeping them would add them a second time.
    if (written || error.step == DurableStep::SyncFolder) {
        QStringList files = pending.recoveredFrom;
        if (!pending.savedTo.isEmpty() && !files.contains(pending.savedTo))
            files << pending.savedTo;
        const QStringList recovered = pending.recoveredConnections;
        const std::vector<PendingEvent> events = pending.events();
        const QStringList loaded = pending.recoveredFrom;
        pending.clear();
        removeRecoveryFiles(files, events);
        for (const QString& c : plan.initialised)
            log(QStringLiteral("Zähler initialisiert für '") + c + u'\'');
        for (const QString& c : recovered)
            if (IndexOfConnection(plan.changed, c) >= 0)
                log(QStringLiteral("Ausstehende Buchung nachgetragen für '") + c +
                    QStringLiteral("' aus '") + loaded.join(QStringLiteral("', '")) + u'\'');
        if (!written)
            m_dialogs.notice(
                QStringLiteral("Die Verbindungsdaten sind in der Datei »") + m_dataFilePath +
                    QStringLiteral("« eingetragen, doch der Datenträger hat nicht bestätigt, "
                                   "dass sie einen Stromausfall überstehen: ") +
                    DescribeWriteError(error),
                Title, MessageIcon::Exclamation);
        return true;
    }
    if (!pending.noticeShown) {
        pending.noticeShown = true;
        const QChar cr(13);
        m_dialogs.notice(
            QStringLiteral("Die Verbindungsdaten lassen sich nicht in die Datei »") +
                m_dataFilePath + QStringLiteral("« schreiben: ") + DescribeWriteError(error) + cr +
                cr +
                QStringLiteral("Tarifwacht behält die Buchung und versucht es jede Sekunde "
                               "erneut, bis sie gespeichert ist."),
            Title, MessageIcon::Exclamation);
    }
    keepInRecoveryFile();
    return false;
}

void Ledger::bookRecovered()
{
    PendingBookings& pending = m_pending;
    QStringList seen;
    for (const RecoveryFileContents& file : LoadRecoveryFiles(m_files, m_dataFilePath)) {
        if (file.damaged) {
            const QString aside = SetRecoveryFileAside(file.path);
            const QChar cr(13);
            m_dialogs.notice(
                QStringLiteral("Die Wiederherstellungsdatei »") + file.path +
                    QStringLiteral("« ist beschädigt oder unvollständig; ihre Buchungen wurden "
                                   "nicht nachgetragen.") +
                    cr + cr +
                    (aside.isEmpty()
                         ? QStringLiteral("Sie ließ sich nicht beiseitelegen und bleibt liegen.")
                         : QStringLiteral("Sie liegt jetzt unter »") + aside +
                               QStringLiteral("«.")),
                Title, MessageIcon::Exclamation);
            log(QStringLiteral("Beschädigte Wiederherstellungsdatei '") + file.path +
                (aside.isEmpty() ? QStringLiteral("' nicht nachgetragen")
                                 : QStringLiteral("' beiseitegelegt als '") + aside + u'\''));
            continue;
        }
        // The same event in two files (one could not be removed) is one event.
        for (const PendingEvent& event : file.events) {
            if (seen.contains(event.id))
                continue;
            seen << event.id;
            pending.add(event);
        }
        pending.recoveredFrom << file.path;
    }
    if (pending.isEmpty())
        return;
    pending.unsaved = false; // they are in their files
    pending.recoveredConnections = pending.connections();
    retryPending();
}

void Ledger::keepPending()
{
    if (retryPending())
        return;
    const PendingBookings& pending = m_pending;
    const QChar cr(13);
    if (!pending.unsaved && !pending.savedTo.isEmpty()) {
        m_dialogs.notice(
            QStringLiteral("Die noch nicht gespeicherte Buchung liegt in der Datei »") +
                pending.savedTo + QStringLiteral("« und wird beim nächsten Start nachgetragen."),
            Title, MessageIcon::Exclamation);
        return;
    }
    // Nowhere to keep it: at least what happened reaches the user and the journal.
    QString values;
    for (const PendingEvent& event : pending.events())
        values += cr + describe(event);
    m_dialogs.notice(
        QStringLiteral("Die Buchung ließ sich weder in die Datendatei noch in eine "
                       "Wiederherstellungsdatei schreiben und geht mit dem Programmende "
                       "verloren. Bitte tragen Sie diese Werte von Hand nach:") +
            values,
        Title, MessageIcon::Critical);
}
