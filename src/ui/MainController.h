#pragma once

#include "ui/MainCommands.h"

#include <QObject>

#include <functional>

class Main;
struct Context;

// Connects the main window's controls to the program's handlers.
class MainController : public QObject {
    Q_OBJECT
public:
    MainController(Main& window, Context& ctx, std::function<void()> unload,
                   QObject* parent = nullptr);

private:
    Context& m_ctx;
    MainActions m_actions;
};
