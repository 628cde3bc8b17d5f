#include "monitor/Sounds.h"

#include "accounting/ProfileFile.h"
#include "monitor/Context.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "platform/Platform.h"
#include "platform/Sound.h"
#include "support/Paths.h"
#include "support/PlainNumber.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const QString Section = QStringLiteral("Common");
} // namespace

void LoadSoundSettings(Context& ctx)
{
    MonitorState& state = ctx.state;
    const QString& ini = state.SoundIniPath;
    const double value = std::nearbyint(
        PlainNumber(ReadProfileString(Section, QStringLiteral("Sound"), QStringLiteral("0"), ini)));
    state.SoundEnabled = qint32(std::clamp(value, double(std::numeric_limits<qint32>::min()),
                                           double(std::numeric_limits<qint32>::max())));
    // The box starts unticked: ticking it raises its click, which writes the value back.
    if (state.SoundEnabled != 0) {
        ctx.view.setSoundCheckState(state.SoundEnabled == 2 ? 2 : 1);
        SoundChk_Click(ctx);
    }
    state.ConnectSoundFile =
        FullPath(ReadProfileString(Section, QStringLiteral("Online"), {}, ini));
    state.DisconnectSoundFile =
        FullPath(ReadProfileString(Section, QStringLiteral("Offline"), {}, ini));
}

void PlaySound(Context& ctx, const QString& file)
{
    if (ctx.state.SoundEnabled == 0)
        return;
    if (!FileExists(file))
        return;
    ctx.platform.sound.play(file);
    // Pending posted events and timers run before the tick goes on; clicks, signals and the
    // session's end wait until the tick is whole, so no command or shutdown can run between a
    // session's sound and its start.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
}

void SoundChk_Click(Context& ctx)
{
    WriteProfileString(Section, QStringLiteral("Sound"),
                       QString::number(ctx.view.soundCheckState()), ctx.state.SoundIniPath);
}
