/*
 * Keeps one data file's connection records and routes every change through the pending-event
 * queue. write, record, closeSession, startPeriod and deleteRecord add events to m_pending and
 * then call retryPending, so a change is either in the file or still queued. look parses the file
 * through m_cache, or falls back to the last parse that succeeded. read replays the connection's
 * queued events on that parse with PendingBookings::applied, so tariff, tariffPlan, periodFacts,
 * figures and countsVolume all see queued changes as if they were written. m_dataFile carries the
 * read error, the last parse and the notice flag from one call to the next.
 */
#include "accounting/Ledger.h"

#include "accounting/ConnectionLog.h"
#include "accounting/ConnectionStore.h"
#include "accounting/Durations.h"
#include "accounting/NumberText.h"
#include "accounting/PendingEvent.h"
#include "accounting/PeriodRecord.h"
#include "accounting/ProfileFile.h"
#include "accounting/TariffPlanRecord.h"
#include "accounting/TariffRead.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "support/FileRead.h"
#include "support/PlainNumber.h"

#include <cmath>

Ledger::Ledger(Clock& clock, Dialogs& dialogs, Files& files, QString dataFilePath)
    : m_clock(clock), m_dialogs(dialogs), m_files(files), m_dataFilePath(std::move(dataFilePath)),
      m_cache(files)
{
}

void Ledger::setDataFilePath(const QString& path)
{
    m_dataFilePath = path;
}

void Ledger::log(const QString& text)
{
    AppendLogLine(NowText(m_clock.now()) + u' ' + text);
}

void Ledger::tellUnreadable(int code)
{
    // Two carriage returns separate the reason for the failure from the explanation in the notice
    // text.
    const QChar cr(13);
    m_dialogs.notice(
        QStringLiteral("Die Verbindungsdaten in der Datei »") + m_dataFilePath +
            QStringLiteral("« lassen sich nicht lesen: ") + DescribeReadError(code) + cr + cr +
            QStringLiteral("Tarifwacht zeigt die zuletzt gelesenen Werte und ändert die Datei "
                           "nicht, bis sie wieder lesbar ist. Was bis dahin gebucht wird, trägt "
                           "es dann nach."),
        QStringLiteral("Tarifwacht"), MessageIcon::Exclamation);
}

std::shared_ptr<const ProfileParse> Ledger::look()
{
    int error = 0;
    std::shared_ptr<const ProfileParse> profile = ReadProfileFile(m_dataFilePath, &error, &m_cache);
    // The error is stored on success too, so readable() always reflects the latest look, where 0
    // means the file was read.
    m_dataFile.readError = error;
    if (profile) {
        // A successful parse replaces the fallback and clears the flag, so the next time the file
        // turns unreadable the user is told again.
        m_dataFile.lastKnown = profile;
        m_dataFile.readNoticeShown = false;
        return profile;
    }
    // The notice is shown once per run of failures. Later looks return lastKnown silently, which
    // stays null when no parse ever succeeded.
    if (!m_dataFile.readNoticeShown) {
        m_dataFile.readNoticeShown = true;
        tellUnreadable(error);
    }
    return m_dataFile.lastKnown;
}

bool Ledger::recordKnown(const QString& connection)
{
    const std::shared_ptr<const ProfileParse> profile = look();
    // A readable file answers for itself, so the record counts as known even without a section.
    // Only an unreadable file's stale parse must actually hold the section.
    return readable() || (profile && ReadProfileSection(*profile, ConnectionSection(connection)));
}

QStringList Ledger::connectionNames()
{
    const std::shared_ptr<const ProfileParse> profile = look();
    const QString prefix = QStringLiteral("Connections\\");
    QStringList names = profile ? ProfileSectionNames(prefix, *profile) : QStringList();
    // A record that is still waiting to be written is known all the same, and one whose
    // deletion waits is gone.
    for (const QString& name : m_pending.connections()) {
        // applied replays the name's events on the file's section and yields nullopt when a Delete
        // is among them. Removal matches by SameConnection, so every spelling of that record goes,
        // and IndexOfConnection keeps a second spelling from being added.
        const std::optional<RecordValues> record = m_pending.applied(
            name, profile ? ReadProfileSection(*profile, ConnectionSection(name)) : std::nullopt);
        if (!record)
            names.removeIf([&](const QString& known) { return SameConnection(known, name); });
        else if (IndexOfConnection(names, name) < 0)
            names << name;
    }
    return names;
}

QString Ledger::read(const QString& connection, const QString& key, const QString& defaultValue)
{
    const QString section = ConnectionSection(connection);
    const std::shared_ptr<const ProfileParse> profile = look();
    // Without queued events the parse is read directly, even a stale one kept from an earlier
    // look.
    if (!m_pending.has(connection))
        return ReadProfileString(section, key, defaultValue, profile.get());
    const std::optional<RecordValues> record = m_pending.applied(
        connection, profile ? ReadProfileSection(*profile, section) : std::nullopt);
    const std::optional<QString> value = record ? record->value(key) : std::nullopt;
    // The replayed record already started from the file's section, so the fallback is given no
    // profile and supplies only the default.
    return value ? *value : ReadProfileString(section, key, defaultValue, nullptr);
}

void Ledger::write(const QString& connection,
                   const std::vector<std::pair<QString, QString>>& values)
{
    // Through the pending events, so that an earlier failed write goes along with this one
    // and a failure of this one is kept.
    for (const auto& [key, value] : values)
        m_pending.set(connection, key, value);
    // The result is not needed here: events that fail to reach the file stay in m_pending, and
    // read keeps replaying them.
    retryPending();
}

void Ledger::record(PendingEvent event)
{
    m_pending.add(std::move(event));
    retryPending();
}

Tariff Ledger::tariff(const QString& connection)
{
    // Each key the reader asks for goes through read, so a queued tariff change is seen before it
    // reaches the file.
    return ReadTariff([&](const QString& key, const QString& defaultValue) {
        return read(connection, key, defaultValue);
    });
}

TariffPlan Ledger::tariffPlan(const QString& connection)
{
    return ReadTariffPlan([&](const QString& key, const QString& defaultValue) {
        return read(connection, key, defaultValue);
    });
}

PeriodFacts Ledger::periodFacts(const QString& connection)
{
    return ReadPeriodFacts([&](const QString& key, const QString& defaultValue) {
        return read(connection, key, defaultValue);
    });
}

void Ledger::saveTariff(const QString& connection, const Tariff& tariff)
{
    // The three keys go out as one write, so they reach the file together or stay pending
    // together.
    write(connection, {{"CostsPerMinute", NumberText(tariff.CostsPerMinute)},
                       {"SecondsPerUnit", NumberText(tariff.SecondsPerUnit)},
                       {"CostsOfConnection", NumberText(tariff.CostsOfConnection)}});
}

ConnectionFigures Ledger::figures(const QString& connection)
{
    ConnectionFigures f;
    f.plan = tariffPlan(connection);
    // Amounts are read with LocaleNumber because book writes them with NumberText in the user's
    // locale. Seconds are read with PlainNumber.
    f.periodCosts = LocaleNumber(read(connection, "TotalCosts", "0"));
    f.lastBytes = ReadBytes(read(connection, "LastBytes", ""));
    f.periodBytes = ReadBytes(read(connection, "TotalBytes", "")).value_or(0);
    f.lastStart = read(connection, "LastStart", "");
    f.lastSeconds = PlainNumber(read(connection, "LastLen", "0"));
    // beginPeriod blanks LastCosts, so a fresh period leaves lastCosts unset and the window works
    // the price out from LastLen.
    if (const QString booked = read(connection, "LastCosts", ""); !booked.isEmpty())
        f.lastCosts = LocaleNumber(booked);
    f.periodStart = read(connection, "FirstStart", "");
    f.periodSeconds = PlainNumber(read(connection, "TotalLen", "0"));
    f.alarmSeconds = PlainNumber(read(connection, "WakeUpTime", "0"));
    const double autoPing = PlainNumber(read(connection, "AutoPing", "0"));
    // The value is rounded and then tested for oddness: 1 or 0.6 gives true, 2 or 0 gives false,
    // and -1 gives true because fmod keeps the sign.
    f.autoPing = std::fmod(std::nearbyint(autoPing), 2.0) != 0;
    return f;
}

void Ledger::openSession(const QString& connection, const QDateTime& start)
{
    // One stamp is used for both the log line and LastStart, so the two always agree.
    const QString startText = NowText(start);
    AppendLogLine(startText + QStringLiteral(" Start '") + connection + u'\'');
    write(connection, {{"LastStart", startText}});
}

void Ledger::closeSession(const SessionFacts& session, const std::optional<SessionPrice>& price,
                          const std::vector<QDate>& passDays, double periodSeconds)
{
    // What happened, in one event: it reaches the file in one replacement, added to the
    // record as it stands then, so a kill or a full disk never books half or twice.
    PendingEvent booking;
    booking.kind = PendingEvent::Kind::Booking;
    booking.connection = session.connection;
    booking.value = NowText(session.start);
    booking.seconds = session.seconds;
    // Without a price, both price and passDays stay empty, and book prices the session with the
    // record's own plan when it is written.
    if (price) {
        booking.price = price->total();
        booking.passDays = passDays;
    }
    // Received and sent are summed into one figure, since book keeps a single byte total per
    // session.
    if (session.bytes)
        booking.bytes = session.bytes->received + session.bytes->sent;
    booking.end = session.end;
    booking.marks = session.marks;
    booking.continued = session.continued;
    record(std::move(booking));

    log(QStringLiteral("'") + session.connection + QStringLiteral("' Ende - Dauer: ") +
        FormatDuration(session.seconds, DurationForm::Clock) + QStringLiteral(" - Gesamt: ") +
        FormatDuration(periodSeconds, DurationForm::Clock));
}

QString Ledger::startPeriod(const QString& connection)
{
    return startPeriod(connection, m_clock.now(), false);
}

QString Ledger::startPeriod(const QString& connection, const QDateTime& start, bool automatic)
{
    // This text becomes FirstStart through the event's value, so the returned string is exactly
    // what the record keeps.
    const QString firstStart = NowText(start);
    // An automatic period is stamped with now by log, while the manual line carries the period's
    // own start.
    if (automatic)
        log(QStringLiteral("Neue Periode automatisch begonnen für '") + connection + u'\'');
    else
        AppendLogLine(firstStart + QStringLiteral(" Zähler initialisiert für '") + connection +
                      u'\'');
    // One event, one replacement of the file: a period is begun entirely or not at all, and
    // when it has to wait, the totals it moves are those the record holds when it is written.
    PendingEvent period;
    period.kind = PendingEvent::Kind::NewPeriod;
    period.connection = connection;
    period.value = firstStart;
    record(std::move(period));
    return firstStart;
}

void Ledger::deleteRecord(const QString& connection)
{
    // What was still to be written for it goes with the record: every session it holds ended
    // before the deletion, so the user deleted them too.
    if (const int dropped = m_pending.drop(connection); dropped > 0)
        log(QStringLiteral("Ausstehende Buchung verworfen für '") + connection +
            QStringLiteral("': der Eintrag wurde gelöscht (") + QString::number(dropped) +
            QStringLiteral(" Sitzungen)"));
    PendingEvent deletion;
    deletion.kind = PendingEvent::Kind::Delete;
    deletion.connection = connection;
    // After the drop, this Delete is the connection's only event, so applied turns the record into
    // none.
    record(std::move(deletion));
}

void Ledger::saveTariffPlan(const QString& connection, const TariffPlan& plan)
{
    const QStringList timeKeys = {QStringLiteral("CostsPerMinute"),
                                  QStringLiteral("SecondsPerUnit"),
                                  QStringLiteral("CostsOfConnection")};
    std::vector<std::pair<QString, QString>> values;
    // Keys that saveTariff owns are skipped, so saving a plan never rewrites the tariff by time.
    for (const auto& [key, value] : TariffPlanValues(plan)) {
        if (timeKeys.contains(key))
            continue;
        if (value) {
            values.emplace_back(key, *value);
            continue;
        }
        // Back to its default where the record holds the element: an empty value reads as the
        // default, as an absent key does.
        if (!read(connection, key, QString()).isEmpty())
            values.emplace_back(key, QString());
    }
    // When nothing changes, no write happens, and the file is left untouched.
    if (!values.empty())
        write(connection, values);
}

bool Ledger::countsVolume(const QString& connection)
{
    // No value holds a line break: it stands for a key the record does not have.
    const QString absent = QStringLiteral("\n");
    return CountsVolume([&](const QString& key) -> std::optional<QString> {
        QString value = read(connection, key, absent);
        // The sentinel comes back only when neither the pending events nor the file hold the key,
        // so CountsVolume can tell a missing key from an empty value.
        return value == absent ? std::nullopt : std::optional<QString>(std::move(value));
    });
}
