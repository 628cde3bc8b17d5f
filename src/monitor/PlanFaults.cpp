#include "monitor/PlanFaults.h"

#include "accounting/TariffPlan.h"
#include "monitor/Context.h"
#include "monitor/MonitorState.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"

void TellPlanFaults(Context& ctx, const QString& connection, const TariffPlan& plan)
{
    if (plan.faults.empty())
        return;
    const QChar cr(13);
    QString values;
    for (const TariffPlanFault& fault : plan.faults) {
        // Cut short: the box must stay on the screen whatever the file holds.
        const QString text =
            fault.text.size() > 60 ? fault.text.left(60) + QStringLiteral(" ...") : fault.text;
        values += cr + fault.key + QStringLiteral(" = »") + text + u'«';
    }
    // Once per connection and values: the figures are read again at every selection.
    const QString told = connection + values;
    if (ctx.state.toldPlanFaults.contains(told))
        return;
    ctx.state.toldPlanFaults << told;
    ctx.platform.dialogs.notice(
        QStringLiteral("Im Tarif von »") + connection +
            QStringLiteral("« lassen sich diese gespeicherten Werte nicht lesen:") + values + cr +
            cr +
            QStringLiteral("Bis sie unter \"Tarif\" und \"Weitere Tarifelemente\" korrigiert "
                           "sind, berechnet Tarifwacht diese Elemente nicht."),
        QStringLiteral("Tarifwacht"), MessageIcon::Exclamation);
}
