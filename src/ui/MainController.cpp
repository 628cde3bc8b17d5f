#include "ui/MainController.h"

#include "accounting/Figures.h"
#include "accounting/KostenForm.h"
#include "monitor/Context.h"
#include "ui/MainWindow.h"

MainController::MainController(Main& window, Context& ctx, std::function<void()> unload,
                               QObject* parent)
    : QObject(parent), m_ctx(ctx)
{
    m_actions.unload = std::move(unload);
    // The about dialog and the help arrive with their own features; until then these
    // buttons do nothing.
    m_actions.showInfo = [] {};
    m_actions.showHelp = [] {};
    m_actions.openTariffDialog = [this, &window] { KostenForm::open(m_ctx, &window); };

    connect(&window, &Main::commandClicked, this,
            [this](int index) { Command1_Click(m_ctx, index, m_actions); });
    connect(&window, &Main::conListClicked, this, [this] { ShowConnectionFigures(m_ctx); });
    connect(&window, &Main::autoPingClicked, this, [this] { AutoPingChk_Click(m_ctx); });
}
