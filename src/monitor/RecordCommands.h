#pragma once

struct Context;

// The window's commands on the selected connection's record. Those that change a record ask
// BtnAllowed again when the answer to their question comes: the monitor ticks meanwhile.

// "Neue Periode", after a question, if the monitor is still offline when the answer comes.
void AskNewPeriod(Context& ctx);

// "Wecker": asks for the minutes of continuous connection after which the alarm warns.
void AskAlarmMinutes(Context& ctx);

// Deletes the record, after a question, if the monitor is still offline when the answer comes.
void DeleteConnectionRecord(Context& ctx);

// Stores "Verb. erhalten".
void AutoPingChk_Click(Context& ctx);

// Opens the connection log in the user's text editor.
void ShowLog(Context& ctx);
