#pragma once

struct Platform;
struct MonitorState;
class MainView;
class ErrorReport;

// What the operations of the monitor and the accounting work on: the outside services,
// the shared state and the main window.
struct Context {
    Platform& platform;
    MonitorState& state;
    MainView& view;
    ErrorReport& errorReport;
};
