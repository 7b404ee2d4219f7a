/*
 * Runs the pause panel: the constructor builds the panel, its captions and a hidden row highlight
 * and starts the GUI, enter records the play screen it paused, and the mouse handlers highlight
 * and act on the four rows in Rows. Hit tests use coordinates relative to a 186 by 210 panel
 * centred on the screen. Resume and Escape hand back the kept play screen, and Options opens an
 * options screen whose return lands in enter, which deletes it. Restart and Main Menu delete the
 * play screen, clear the level and set overlaysGone so the destructor leaves the overlays alone.
 */
#include "game/screens/PauseState.h"

#include "game/gui/GuiSystem.h"
#include "game/hud/LayoutConfig.h"
#include "game/level/Level.h"
#include "game/screens/DirectPlay.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/PlayState.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>

using namespace ScreenOverlays;

namespace {
// One clickable row: top and bottom bound the click test, highlightTop places the highlight, and
// sound plays on click.
struct Row {
    int top, bottom, highlightTop;
    const char* caption;
    const char* sound;
};
// The order must match the Button enum, because buttonAt casts the row index straight to Button.
const Row Rows[4] = {
    {75, 100, 77, "Resume", "menu/monks/flip_1.wav"},
    {101, 125, 103, "Restart", "menu/xylophone/fxm_4.wav"},
    {126, 150, 128, "Options", "menu/xylophone/fxm_3.wav"},
    {151, 175, 152, "Main Menu", "menu/monks/flip_1.wav"},
};
const int HighlightLeft = 13;
}  // namespace

PauseState::PauseState() : level(Level::instance()), gui(GuiSystem::instance()) {
    const FrameOrigin frame = centredFrame(PanelWidth, PanelHeight);
    Ogre::OverlayContainer* pausePanel = panel("Pause", "Pause", frame, 0, 0, PanelWidth, PanelHeight);
    pauseOverlay = overlay("PauseOverlay");
    pauseOverlay->add2D(pausePanel);
    pauseOverlay->show();
    lettering.caption(pausePanel, PanelWidth / 2, 22, "Paused", 38, Ogre::ColourValue(0.25f, 0.12f, 0.05f),
                      true);
    for (const Row& row : Rows)
        lettering.caption(pausePanel, PanelWidth / 2, row.top + 1, row.caption, 24, Ogre::ColourValue::Black,
                          true);

    // Created at the panel origin; mouseMoved moves it onto the hovered row.
    Ogre::OverlayContainer* highlight = panel("PauseMouseOver", "PauseMouseOver", frame, 0, 0, 156, 21);
    highlightPanel = highlight;
    highlightOverlay = overlay("PauseMouseOverOverlay");
    highlightOverlay->add2D(highlight);
    highlightOverlay->hide();

    // Paired with the shutdown call in the destructor.
    gui->init();
    prepareMenuSounds();
}

PauseState::~PauseState() {
    if (!overlaysGone) {
        lettering.destroy();
        destroyElement("Pause");
        destroyOverlay("PauseOverlay");
        destroyElement("PauseMouseOver");
        destroyOverlay("PauseMouseOverOverlay");
    }
    gui->shutdown();
}

// The first entry comes from the play screen, which is kept; later entries come from the options
// screen, which is deleted here.
void PauseState::enter(GameState* previous) {
    changeState = false;
    if (!pausedScreen)
        pausedScreen = previous;
    else
        delete previous;  // back from the options screen
    // Re-enabled on each entry because any click turns hovering off.
    hoverActive = true;
}

bool PauseState::isHighlightShown() const {
    return highlightOverlay && highlightOverlay->isVisible();
}

PauseState::Button PauseState::buttonAt(float mx, float my) {
    // Example: the point 60, 110 is inside the column and within Restart, 101 to 125; a y of
    // exactly 100 lies between Resume and Restart and gives None.
    if (!(33 < mx && mx < 150))
        return None;
    for (int i = 0; i < 4; ++i)
        if (Rows[i].top < my && my < Rows[i].bottom)
            return static_cast<Button>(i);
    return None;
}

PauseState::Button PauseState::buttonUnderCursor() const {
    const FrameOrigin frame = centredFrame(PanelWidth, PanelHeight);
    return buttonAt(gui->getMouseX() - frame.left, gui->getMouseY() - frame.top);
}

bool PauseState::keyPressed(const OIS::KeyEvent& evt) {
    if (evt.key == OIS::KC_ESCAPE) {
        next = pausedScreen;
        changeState = true;
    }
    return true;
}

bool PauseState::mouseMoved(const OIS::MouseEvent& evt) {
    gui->injectMouseMove(static_cast<float>(evt.state.X.rel), static_cast<float>(evt.state.Y.rel));
    // After a click the highlight is neither moved nor hidden until the next enter.
    if (!hoverActive)
        return true;
    const Button button = buttonUnderCursor();
    if (button == None) {
        highlightOverlay->hide();
        return true;
    }
    const FrameOrigin frame = centredFrame(PanelWidth, PanelHeight);
    // Row positions are panel-relative, so the frame origin is added to place the highlight.
    highlightPanel->setPosition(frame.left + HighlightLeft, frame.top + Rows[button].highlightTop);
    highlightOverlay->show();
    return true;
}

bool PauseState::mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID) {
    hoverActive = false;
    const Button button = buttonUnderCursor();
    if (button == None)
        return true;
    playSound(Rows[button].sound);
    switch (button) {
        case Resume: next = pausedScreen; break;
        case Restart: {
            // The level restarts as what it was: a custom level stays out of the campaign.
            const std::string path = level->levelPath;
            const bool campaign = level->campaignLevel;
            delete pausedScreen;
            pausedScreen = nullptr;
            overlaysGone = true;
            level->clear();
            level->load(path, campaign);
            next = new PlayState();
            break;
        }
        // The play screen stays in pausedScreen while options is open.
        case Options: next = new OptionsState(); break;
        default:
            delete pausedScreen;
            pausedScreen = nullptr;
            overlaysGone = true;
            level->clear();
            // A level played from the command line has no menu to go back to: the game ends.
            if (DirectPlay::chosen()) {
                requestQuit();
                return true;
            }
            next = new MainMenuState();
            break;
    }
    // Reached by every branch except a direct-play quit, which returns early without a next
    // screen.
    changeState = true;
    return true;
}
