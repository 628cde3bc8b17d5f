#pragma once

#include "accounting/MoneyText.h"
#include "accounting/PeriodFacts.h"
#include "accounting/Tariff.h"
#include "accounting/TariffPlan.h"
#include "accounting/VolumeMark.h"
#include "monitor/VolumeMeter.h"
#include "platform/ProbeMode.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ProfileParse;

// The monitor's working state, shared by start-up, the tick and the window. The data file's
// records and what waits to be written into them are the Ledger's.
struct MonitorState {
    QString SoundIniPath;
    ProbeMode probeMode = ProbeMode::ProbeUnavailable;

    QString ProbedConnection;         // this tick's answer; empty = offline
    QString PreviousProbedConnection; // the previous tick's answer
    QString CurrentConnection;        // of the running or the last session; never cleared

    QDateTime SessionStart;
    double SessionSeconds = 0;
    double PeriodSeconds = 0; // completed sessions of the period
    double PeriodCosts = 0;
    VolumeMeter traffic; // of the running or the last session
    Tariff tariff;
    QString TariffConnection;  // whose record the tariff was read from; empty: nobody's
    MoneyText SessionCostText; // the running session's figures
    MoneyText TotalCostText;

    double AlarmSeconds = 0; // 0 = alarm off
    bool AlarmShown = false;

    bool StateShown = false;    // a tick has completed since start-up or the last new period
    bool FirstTickDone = false; // no disconnect sound before it
    bool BlinkPhase = false;

    qint32 SoundEnabled = 0;
    QString ConnectSoundFile;
    QString DisconnectSoundFile;

    bool TariffDialogOpen = false;
    bool AutoStartReady = false; // the autostart box reflects the system's entry
    // A tick failed and the program is ending with its report: nothing ticks any more, so
    // that no later tick books or logs while the report is open.
    bool TickFailed = false;

    qint32 BannerOffset = 0;
    qint32 BannerHalfWidth = 0;

    // Pricing by the whole tariff plan. The plan is read with `tariff` from the same record;
    // its time part is `tariff` (which the tariff dialog changes), the rest are the elements.
    TariffPlan plan;
    // The running session's period as it stood at the session's start (its bytes, the last
    // pass day, the passes).
    PeriodFacts period;
    // The bytes the running session had moved by instants at which a price may change.
    std::vector<VolumeMark> volumeMarks;
    // The damaged plan values the user has been told of, each with its connection.
    QStringList toldPlanFaults;

    // Billing cycles: the version of the data file whose periods were checked last and the
    // first instant after which one of them is due again; until then, and while the file
    // stays as it was, a tick reads no record.
    std::weak_ptr<const ProfileParse> CycleCheckedFile;
    QDateTime CycleDue; // invalid: no cycle of any record comes round
    bool CycleChecked = false;
    // The running session is the rest of one split at its period's end: its dial-in was
    // priced with the part before.
    bool SessionContinued = false;
    // Where the running session's next volume mark is taken; invalid: only at its end.
    QDateTime NextMarkAt;

    // Shown volume: whether the running session's record keeps its period's volume (a record
    // of an older version does not), as it stood at the session's start.
    bool PeriodVolumeCounted = false;
};
