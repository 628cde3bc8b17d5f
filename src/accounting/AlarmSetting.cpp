#include "accounting/AlarmSetting.h"

#include "accounting/ConnectionStore.h"
#include "accounting/NumberText.h"
#include "monitor/Context.h"
#include "monitor/MonitorState.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "support/PlainNumber.h"

#include <cmath>

void AskAlarmMinutes(Context& ctx)
{
    MonitorState& state = ctx.state;
    const QString prompt =
        QStringLiteral("Dies ist der Tarifwacht-Wecker:\r\rHier können Sie festlegen, nach "
                       "wieviel Minuten permanter Verbindung ein entsprechender Hinweis angezeigt "
                       "werden soll. Falls Sie den Wecker nicht verwenden möchten geben Sie "
                       "einfach den Wert 0 ein.");
    const qint64 minutes = qint64(std::nearbyint(double(state.AlarmSeconds))) / 60;
    const QString answer = ctx.platform.dialogs.inputBox(prompt, QStringLiteral("Tarifwacht"),
                                                         QString::number(minutes));
    state.AlarmSeconds = float(PlainNumber(answer)) * 60.0f;
    WriteConnectionValue(ctx, "WakeUpTime", NumberText(state.AlarmSeconds),
                         SelectedConnection(ctx));
    state.AlarmShown = false;
}
