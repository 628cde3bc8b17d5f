#pragma once

struct Platform;
struct MonitorState;
class MainView;
class ErrorReport;
class KeepAlivePinger;

// What the operations of the monitor and the accounting work on: the outside services,
// the shared state, the main window and the keep-alive under way.
struct Context {
    Platform& platform;
    MonitorState& state;
    MainView& view;
    ErrorReport& errorReport;
    KeepAlivePinger& keepAlive;
};
