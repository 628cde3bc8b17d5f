#pragma once

#include <QString>

#include <optional>

struct ConnectionFigures;
struct Context;
struct MonitorState;

// The volumes the window and the tray show beside time and money. A volume is unknown where the
// interface's counters could not be read, or where the record does not keep its period's
// volume (a record of an older version).

// The running or just booked session's bytes, received and sent together.
std::optional<quint64> RunningSessionBytes(const MonitorState& state);
// Its period's: the earlier sessions' and its own.
std::optional<quint64> RunningPeriodBytes(const MonitorState& state);

// The window's "Volumen" and "Volumen der Periode" of the running or just booked session.
void ShowRunningVolume(Context& ctx);
// The same of a record no session runs on.
void ShowStoredVolume(Context& ctx, const ConnectionFigures& figures, bool countsVolume);

// The tray's tip while online: "Tarifwacht: Mit NAME online seit 1min, 2sec - Gesamt: 1h",
// with each volume after its time where it is known: "… seit 1min, 2sec - 3,00 MB - Gesamt:
// 1h - 1,25 GB". Without the counters it is the tip the program always showed.
QString OnlineTrayTip(const MonitorState& state, const QString& sessionText,
                      const QString& totalText);
// Whether the tip carries a volume, and so needs the longer tip of today's notification areas.
bool TrayTipHasVolume(const MonitorState& state);
