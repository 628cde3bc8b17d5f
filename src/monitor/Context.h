#pragma once

struct Platform;
struct MonitorState;
class Ledger;
class MainView;
class ErrorReport;
class KeepAlivePinger;
class SessionHistory;

// What the operations of the monitor and the window work on: the outside services, the
// monitor's state, the account of the data file, the main window and the keep-alive under way.
struct Context {
    Platform& platform;
    MonitorState& state;
    Ledger& ledger;
    MainView& view;
    ErrorReport& errorReport;
    KeepAlivePinger& keepAlive;
    SessionHistory* history = nullptr; // none: sessions are booked without a history
};
