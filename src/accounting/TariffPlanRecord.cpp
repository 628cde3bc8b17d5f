/*
 * Builds a TariffPlan from a record's keys through a read callback and turns a plan back into key
 * values. KeyReader reads each new key strictly: unreadable text is recorded as a fault and the
 * key's default is used. ReadTariffPlan then checks the cycle day against the cycle kind.
 * TariffPlanValues writes a faulted key back with its stored text, so reading and writing a record
 * loses nothing.
 */
#include "accounting/TariffPlanRecord.h"

#include "accounting/NumberText.h"
#include "accounting/StrictNumber.h"
#include "accounting/TariffRead.h"
#include "accounting/TimeWindowsText.h"

#include <cmath>

namespace {

// Every day count the cycle may name, and more: a century.
constexpr double MostCycleDays = 36525;

// Holds references to the read callback and to the plan's fault list, so it must not outlive
// either; here it lives only inside ReadTariffPlan.
class KeyReader {
public:
    KeyReader(const std::function<QString(const QString&, const QString&)>& read,
              std::vector<TariffPlanFault>& faults)
        : m_read(read), m_faults(faults)
    {
    }

    // The key's text; nothing where the record has no value for it.
    std::optional<QString> text(const QString& key) const
    {
        const QString text = m_read(key, QString());
        // Text of only whitespace counts as absent. The text returned keeps its spaces, and that
        // is what a fault stores.
        if (text.trimmed().isEmpty())
            return std::nullopt;
        return text;
    }

    void fault(const QString& key, const QString& text, int entry = -1)
    {
        m_faults.push_back({key, text, entry});
    }

    // The key's number when it holds one that `fits`; else its default, and a fault when it
    // holds anything at all.
    double number(const QString& key, double defaultValue,
                  const std::function<bool(double)>& fits = {})
    {
        const std::optional<QString> stored = text(key);
        if (!stored)
            return defaultValue;
        const std::optional<double> value = StrictNumber(*stored);
        // Text that is no number, or a number that fits refuses, is a fault, e.g. KBPerUnit "0"
        // gives 1 and a fault holding "0".
        if (!value || (fits && !fits(*value))) {
            fault(key, *stored);
            return defaultValue;
        }
        return *value;
    }

    int whole(const QString& key, double most)
    {
        // Accepts only whole numbers from 0 to most, e.g. DayPassMax "2.5" or "400" gives 0 and a
        // fault.
        return int(
            number(key, 0, [most](double v) { return v >= 0 && v <= most && v == std::trunc(v); }));
    }

private:
    const std::function<QString(const QString&, const QString&)>& m_read;
    std::vector<TariffPlanFault>& m_faults;
};

} // namespace

TariffPlan ReadTariffPlan(const std::function<QString(const QString&, const QString&)>& read)
{
    TariffPlan plan;
    plan.time = ReadTariff(read);
    KeyReader keys(read, plan.faults);
    plan.CostsPerMB = keys.number(QStringLiteral("CostsPerMB"), 0);
    plan.KBPerUnit = keys.number(QStringLiteral("KBPerUnit"), 1, [](double v) { return v > 0; });
    plan.BundleMB = keys.number(QStringLiteral("BundleMB"), 0, [](double v) { return v >= 0; });
    plan.DayPassCosts = keys.number(QStringLiteral("DayPassCosts"), 0);
    plan.DayPassMax = keys.whole(QStringLiteral("DayPassMax"), 366);

    const QString windowsKey = QStringLiteral("TimeWindows");
    if (const std::optional<QString> stored = keys.text(windowsKey)) {
        const TimeWindowsRead windows = ReadTimeWindows(*stored);
        // A damaged list leaves the plan without windows, and the fault records which entry
        // failed.
        if (windows.ok())
            plan.windows = windows.windows;
        else
            keys.fault(windowsKey, *stored, windows.damagedEntry);
    }

    const int kind = keys.whole(QStringLiteral("CycleKind"), 2);
    // kind is between 0 and 2 here, and an unreadable value gives 0.
    plan.cycle.kind = BillingCycle::Kind(kind);
    const QString dayKey = QStringLiteral("CycleDay");
    plan.cycle.day = keys.whole(dayKey, MostCycleDays);
    // A day of the month must be 1 to 31 and a day count at least 1; any other kind takes any day.
    const bool dayFits = plan.cycle.kind == BillingCycle::Kind::DayOfMonth
                             ? plan.cycle.day >= 1 && plan.cycle.day <= 31
                         : plan.cycle.kind == BillingCycle::Kind::EveryDays ? plan.cycle.day >= 1
                                                                            : true;
    if (!dayFits) {
        // Counted once: a text that is no whole number is a fault already.
        const QString stored = keys.text(dayKey).value_or(QString());
        // CycleDay is the last key read, so a fault from whole() would be the last one. E.g. "x"
        // was faulted there already, while "40" for a day of the month is faulted here.
        if (plan.faults.empty() || plan.faults.back().key != dayKey)
            keys.fault(dayKey, stored);
        plan.cycle.day = 0;
    }
    return plan;
}

std::vector<std::pair<QString, std::optional<QString>>> TariffPlanValues(const TariffPlan& plan)
{
    // The tariff by time is always written as numbers and never removed.
    std::vector<std::pair<QString, std::optional<QString>>> values = {
        {QStringLiteral("CostsPerMinute"), NumberText(plan.time.CostsPerMinute)},
        {QStringLiteral("SecondsPerUnit"), NumberText(plan.time.SecondsPerUnit)},
        {QStringLiteral("CostsOfConnection"), NumberText(plan.time.CostsOfConnection)},
    };
    const auto put = [&](const char* key, bool atDefault, const QString& text) {
        const QString name = QString::fromLatin1(key);
        // A faulted key writes its stored text back instead of the plan's default, so e.g. an
        // unreadable KBPerUnit stays in the record rather than being removed.
        for (const TariffPlanFault& fault : plan.faults) {
            if (fault.key == name) {
                values.emplace_back(name, fault.text);
                return;
            }
        }
        values.emplace_back(name, atDefault ? std::nullopt : std::optional<QString>(text));
    };
    put("CostsPerMB", plan.CostsPerMB == 0, NumberText(plan.CostsPerMB));
    put("KBPerUnit", plan.KBPerUnit == 1, NumberText(plan.KBPerUnit));
    put("BundleMB", plan.BundleMB == 0, NumberText(plan.BundleMB));
    put("DayPassCosts", plan.DayPassCosts == 0, NumberText(plan.DayPassCosts));
    put("DayPassMax", plan.DayPassMax == 0, NumberText(plan.DayPassMax));
    put("TimeWindows", plan.windows.empty(), TimeWindowsText(plan.windows));
    put("CycleKind", plan.cycle.kind == BillingCycle::Kind::None, NumberText(int(plan.cycle.kind)));
    put("CycleDay", plan.cycle.day == 0, NumberText(plan.cycle.day));
    return values;
}
