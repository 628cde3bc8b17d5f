#pragma once

#include "ui/MainCommands.h"

#include <QObject>

class Main;
struct Context;

// Connects the main window's controls to the program's handlers.
class MainController : public QObject {
    Q_OBJECT
public:
    MainController(Main& window, Context& ctx, MainActions actions, QObject* parent = nullptr);

private:
    Context& m_ctx;
    MainActions m_actions;
};
