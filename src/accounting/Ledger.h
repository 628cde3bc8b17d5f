#pragma once

#include "accounting/ConnectionFigures.h"
#include "accounting/DataFileState.h"
#include "accounting/PendingBookings.h"
#include "accounting/PeriodFacts.h"
#include "accounting/ProfileCache.h"
#include "accounting/SessionFacts.h"
#include "accounting/SessionPrice.h"
#include "accounting/Tariff.h"
#include "accounting/TariffPlan.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Clock;
class Dialogs;
class Files;
class ProfileParse;
struct PendingEvent;

// The account of one data file: its connection records, what is still to be written into
// them, and the rule by which two names are one record. Everything that changes a record goes
// through here, as an event that reaches the file in one replacement together with everything
// still pending, and is added to the record once. Names are taken as given: the caller says
// whose record it means.
class Ledger {
public:
    // dialogs tell the user why the file cannot be read or written; clock stamps the log;
    // the data file and the recovery files are read and replaced through files.
    Ledger(Clock& clock, Dialogs& dialogs, Files& files, QString dataFilePath = {});
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    const QString& dataFilePath() const { return m_dataFilePath; }
    // Start-up names the file before anything is read from it.
    void setDataFilePath(const QString& path);

    // Looks at the data file: the version to read from now. When it cannot be read, the
    // version read last stands in (nullptr when none ever was) and the user is told why, once.
    std::shared_ptr<const ProfileParse> look();
    // Whether the data file could be read at the last look.
    bool readable() const { return m_dataFile.readError == 0; }
    // Whether some version of the file has been read.
    bool everRead() const { return m_dataFile.lastKnown != nullptr; }
    // Whether the connection's record is known: the file can be read, or its version read
    // last holds the record.
    bool recordKnown(const QString& connection);
    // The names of the records, in file order, with those still to be written and without
    // those whose deletion waits.
    QStringList connectionNames();

    // A key of the record, with what is pending for it. A file that cannot be read is read
    // as it was when last read.
    QString read(const QString& connection, const QString& key, const QString& defaultValue);
    // Several keys of one record: all or none reach the file; what cannot be written stays
    // pending and reads as written.
    void write(const QString& connection, const std::vector<std::pair<QString, QString>>& values);
    Tariff tariff(const QString& connection);
    // The record's whole tariff: the tariff by time and the elements besides; a key that
    // cannot be read is among the plan's faults and prices as its default.
    TariffPlan tariffPlan(const QString& connection);
    // What a session's price depends on of the record's period, as it stands now.
    PeriodFacts periodFacts(const QString& connection);
    void saveTariff(const QString& connection, const Tariff& tariff);
    // What the window shows of a record that no session is running on.
    ConnectionFigures figures(const QString& connection);

    // A session began at start: the log says so and the record keeps its start.
    void openSession(const QString& connection, const QDateTime& start);
    // Books a session that ended (its connection, start, seconds and bytes as its facts say)
    // into the record's period: its seconds, price, volume and the day passes it took, and
    // the log line with the period's seconds so far. Without a price (the connection's tariff
    // could not be read) it is priced with the record's own plan when it is written, passes
    // and all; passDays are those the price charged.
    void closeSession(const SessionFacts& session, const std::optional<SessionPrice>& price,
                      const std::vector<QDate>& passDays, double periodSeconds);
    // Begins a new period: the old totals (seconds, costs, and bytes and passes where the
    // record counts them) move to the Prev keys. Returns the period's start as the record
    // keeps it.
    QString startPeriod(const QString& connection);
    // The same for a period that begins at `start` (the billing cycle's boundary, which may
    // lie before now); an automatic one says so in the log instead of the initialisation line.
    QString startPeriod(const QString& connection, const QDateTime& start, bool automatic);
    // Deletes the record with what is still to be written for it.
    void deleteRecord(const QString& connection);

    // Adds every pending event to the records, as they stand, in one replacement; true when
    // nothing is pending any more. A file that cannot be read is not written. The first
    // failure after a success tells the user, without waiting for an answer, what failed and
    // that the booking is kept and tried again; the events wait in a recovery file.
    bool retryPending();
    // Start-up: books what the recovery files of an earlier run hold, once, and says so in
    // the log; a damaged one is set aside with a notice and never booked in part.
    void bookRecovered();
    // Shutdown: one last try; what is still pending is in a recovery file (written as soon
    // as it waited), and the user is told where.
    void keepPending();
    const PendingBookings& pending() const { return m_pending; }

    // Writes the plan's elements beyond the tariff by time (saveTariff writes that) into the
    // record: only the keys the tariff by time never had, in one replacement. An element at
    // its default is written only where the record holds a value for it, so that a plan
    // without elements leaves a record without them as it is, byte for byte.
    void saveTariffPlan(const QString& connection, const TariffPlan& plan);
    // Whether the record keeps its sessions' volume (CountsVolume), with what is pending for it.
    bool countsVolume(const QString& connection);

private:
    void record(PendingEvent event);
    void log(const QString& text);
    void tellUnreadable(int code);
    void keepInRecoveryFile();
    void removeRecoveryFiles(const QStringList& files, const std::vector<PendingEvent>& events);

    Clock& m_clock;
    Dialogs& m_dialogs;
    Files& m_files;
    QString m_dataFilePath;
    ProfileCache m_cache;
    DataFileState m_dataFile;
    PendingBookings m_pending;
};
