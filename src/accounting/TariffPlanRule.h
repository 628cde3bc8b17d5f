#pragma once

#include "accounting/PricingRule.h"
#include "accounting/TariffPlan.h"

#include <QDate>
#include <QDateTime>

#include <vector>

// A session's price by the whole plan. Every zone of time has its prices: a day covered by a
// pass costs nothing, else the first time window holding the instant, else the base prices.
// - Time: the session's billing units are cut from its start as the tariff by time cuts them;
//   each unit costs the price per minute of the zone in which it begins.
// - Volume: of the session's bytes, those beyond what the bundle still holds before the
//   session are cut into blocks of KBPerUnit from the point where the bundle ran out (the
//   last block started counts whole); each block costs the price per MB of the zone in which
//   its first byte was moved, as the session's volume marks tell.
// - Day passes: each calendar day the session is online on, other than the period's last
//   pass day, takes a pass while the period has passes left; those days are covered.
// - Dial-in: once per session, not for the rest of a session split at a period's boundary.
// The parts come in the order Time, DialIn, Volume, DayPass; Volume only where the plan
// prices volume, DayPass only where it has passes. A plan with no elements therefore prices
// to the same bits as TimeTariffRule. Where the session's start is unknown, or the session is
// no plausible length (none, negative, beyond ten years), every unit and block is priced at
// the base prices and no pass is taken, as the hour cannot be known.
class TariffPlanRule : public PricingRule {
public:
    explicit TariffPlanRule(TariffPlan plan) : m_plan(std::move(plan)) {}

    SessionPrice price(const SessionFacts& session) const override;

    // The days on which the session takes a new pass, in order: what the booking adds to the
    // period's passes, the last of them its new LastPassDay.
    std::vector<QDate> passDays(const SessionFacts& session) const;

    // The first instant after `after` at which a price of the plan may change (a window's
    // edge, midnight); the monitor takes a volume mark there. Invalid where the plan's prices
    // never change with the hour. The cycle's boundary comes from NextCycleStart.
    QDateTime nextBoundary(const QDateTime& after) const;

    const TariffPlan& plan() const { return m_plan; }

private:
    struct Zone {
        bool free = false;
        int window = -1; // index into the plan's windows; -1 for the base prices
    };
    Zone zoneAt(const QDateTime& instant, const std::vector<QDate>& covered) const;
    bool placeable(const SessionFacts& session) const;
    double timePart(const SessionFacts& session, const std::vector<QDate>& covered) const;
    double volumePart(const SessionFacts& session, const std::vector<QDate>& covered) const;

    TariffPlan m_plan;
};
