/*
 * Forwards each of the main window's signals to its handler together with the shared Context.
 * Button clicks go through Command1_Click with the stored actions. Every connection uses this
 * controller as its context, so it ends when the controller is destroyed.
 */
#include "ui/MainController.h"

#include "monitor/AutostartBox.h"
#include "monitor/Context.h"
#include "monitor/Figures.h"
#include "monitor/RecordCommands.h"
#include "monitor/Sounds.h"
#include "ui/MainWindow.h"

MainController::MainController(Main& window, Context& ctx, MainActions actions, QObject* parent)
    : QObject(parent), m_ctx(ctx), m_actions(std::move(actions))
{
    connect(&window, &Main::commandClicked, this,
            [this](MainCommand command) { Command1_Click(m_ctx, command, m_actions); });
    connect(&window, &Main::conListClicked, this, [this] { ShowConnectionFigures(m_ctx); });
    connect(&window, &Main::autoPingClicked, this, [this] { AutoPingChk_Click(m_ctx); });
    connect(&window, &Main::soundClicked, this, [this] { SoundChk_Click(m_ctx); });
    connect(&window, &Main::bannerClicked, this, [this] {
        // With no openMakerSite callback set, a banner click does nothing.
        if (m_actions.openMakerSite)
            m_actions.openMakerSite();
    });
    connect(&window, &Main::autoStartClicked, this, [this] { AutoStartChk_Click(m_ctx); });
}
