#pragma once

struct Platform;
struct MonitorState;
class MainView;
class ErrorReport;
class KeepAlivePinger;
class SessionHistory;

// What the operations of the monitor and the accounting work on: the outside services,
// the shared state, the main window and the keep-alive under way.
struct Context {
    Platform& platform;
    MonitorState& state;
    MainView& view;
    ErrorReport& errorReport;
    KeepAlivePinger& keepAlive;
    SessionHistory* history = nullptr; // none: sessions are booked without a history
};
