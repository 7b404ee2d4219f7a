/*
 * Runs the main menu: the constructor reads the menu layout and loads the sounds and music, and
 * enter() clears the level, deletes the state it replaces, writes waiting records, starts reading
 * the profile ahead, builds the overlays on the first entry only and sets the music. Clicks and
 * keys never change pages directly: switchPage() only records the target, and frameStarted() does
 * the change at the next frame start. Pointer motion only sets pointerMoved, and hover highlights
 * are updated at frame start in frame coordinates. The MenuSelection values live outside the
 * object, so the next menu reopens on the same level and difficulty.
 */
#include "game/screens/MainMenuState.h"

#include "common/PlayerFiles.h"
#include "game/gui/GuiSystem.h"
#include "game/hud/LayoutConfig.h"
#include "game/level/Level.h"
#include "game/scene/SceneContext.h"
#include "game/screens/LevelScoreState.h"
#include "game/screens/OptionsState.h"
#include "game/sound/SoundManager.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>
#include <OgreLogManager.h>

#include <cmath>
#include <iostream>

using namespace ScreenOverlays;

namespace MenuSelection {
std::uint16_t selectedDifficulty = 1;
int campaignIndex = 0;
int customIndex = 0;
bool campaignFirstLoadDone = false;
bool customFirstLoadDone = false;
// Set by the first menu of a run, so later menus skip the notice even though they build their
// overlays again.
bool keepingNoticeGiven = false;
}  // namespace MenuSelection

namespace {
const char* const MenuMusic = "music/DomesOfDusk.ogg";

// rect is a pointer to a LayoutConfig member, so each use reads the rectangle from the current
// layout object, which the constructor's readMenuConfig() fills.
struct MainButton {
    LayoutRect LayoutConfig::*rect;
    const char* hoverMaterial;
    const char* caption;
    const char* sound;
};
// The order matters: entry i becomes element "MenuButton<i+1>" and hoverPanels[i], and
// mainPageClicked's switch treats index 0 as Campaign through 4 as Exit.
const MainButton MainButtons[] = {
    {&LayoutConfig::CampaignButton, "MainMenuCampaignButton", "Campaign", "menu/xylophone/fxm_5.wav"},
    {&LayoutConfig::CustomMapButton, "MainMenuCustomMapButton", "Custom Maps", "menu/xylophone/fxm_4.wav"},
    {&LayoutConfig::OptionsButton, "MainMenuOptionsButton", "Options", "menu/xylophone/fxm_3.wav"},
    {&LayoutConfig::CreditsButton, "MainMenuCreditsButton", "Credits", "menu/xylophone/fxm_2.wav"},
    {&LayoutConfig::ExitButton, "MainMenuExitButton", "Exit", "menu/xylophone/fxm_1.wav"},
};
// Hover panels have this fixed size whatever the button rectangle's size, while hovering and
// clicking test the layout rectangle itself.
constexpr int HoverWidth = 203;
// Below the buttons, above the frame's lower edge.
const LayoutRect NoticeArea = {20, 495, 780, 590};

constexpr int HoverHeight = 44;

const char* const CreditLines =
    "Korvanth\n\n"
    "Design, code, pictures, music and sound\nby the Korvanth team\n\n"
    "Made with Ogre, CEGUI, OIS, OpenAL and Boost\n"
    "Mouse cursor from CEGUI's TaharezLook\n\n"
    "Thank you for playing!";
}  // namespace

MainMenuState::MainMenuState()
    : layout(LayoutConfig::instance()),
      scene(SceneContext::instance()),
      level(Level::instance()),
      overlayManager(Ogre::OverlayManager::getSingletonPtr()),
      gui(GuiSystem::instance()),
      sound(SoundManager::instance()) {
    layout->readMenuConfig();
    prepareMenuSounds();
    sound->loadSound(MenuMusic, true);
}

MainMenuState::~MainMenuState() {
    destroyOverlays();
    gui->shutdown();
}

// The level is cleared before the previous state is deleted, and the menu deletes whatever state
// it replaces.
void MainMenuState::enter(GameState* previous) {
    changeState = false;
    level->clear();
    delete previous;
    // Records another copy's lock kept back are written at the next chance.
    LevelScoreState::writeWaitingRecords(Profile::DefaultLockWait);
    // This starts only after writeWaitingRecords has returned, so the other thread's read comes
    // after those writes.
    readProfileAhead();
    // gui->init() runs only alongside the first overlay build; the destructor's destroyOverlays()
    // resets the flag.
    if (!overlaysBuilt) {
        createMenuOverlays();
        gui->init();
        overlaysBuilt = true;
    }
    if (level->getMusic())
        sound->playMusic(MenuMusic, 1.0f);
    else
        sound->stopMusic();
}

// The background overlay has z-order 50 and the hover overlay 200; the hover overlay is shown, but
// each of its panels stays hidden until the pointer is over its button.
void MainMenuState::createMenuOverlays() {
    const FrameOrigin frame = centredFrame(FrameWidth, FrameHeight);
    menuBar = panel("MenuBar", "MenuBar", frame, 0, 0, FrameWidth, FrameHeight);
    menuOverlay = overlay("MenuOverlay");
    menuOverlay->add2D(menuBar);
    menuOverlay->show();

    menuBackground = screenPanel("MenuBackground", "MenuBackground");
    menuBGOverlay = overlay("MenuBGOverlay", 50);
    menuBGOverlay->add2D(menuBackground);
    menuBGOverlay->show();

    menuMouseoverOverlay = overlay("MenuMouseoverOverlay", 200);
    menuMouseoverOverlay->show();
    for (size_t i = 0; i < 5; ++i) {
        const LayoutRect& rect = layout->*MainButtons[i].rect;
        Ogre::OverlayContainer* hover =
            panel("MenuButton" + std::to_string(i + 1), MainButtons[i].hoverMaterial, frame, rect.left,
                  rect.top, HoverWidth, HoverHeight);
        hover->hide();
        menuMouseoverOverlay->add2D(hover);
        hoverPanels.push_back(hover);
        menuLettering.button(menuBar, rect, HoverWidth, HoverHeight, MainButtons[i].caption);
    }
    menuLettering.caption(menuBar, FrameWidth / 2, 50, "Korvanth", 72, TitleText, true);
    // This must come after menuBar exists, because the notice's text area is attached to it.
    showKeepingNotice();

    creditsBackground = screenPanel("CreditsBackground", "CreditsBackground");
    creditsImage = panel("CreditsImage", "CreditsImage", frame, 0, 0, FrameWidth, FrameHeight);
    creditsBackground->addChild(creditsImage);
    menuLettering.caption(creditsImage, FrameWidth / 2, 120, CreditLines, 30, ButtonText, true);
    menuLettering.caption(creditsImage, FrameWidth / 2, 540, "Click to go back", 22, TitleText, true);
    creditsOverlay = overlay("CreditsOverlay");
    creditsOverlay->add2D(creditsBackground);
    creditsOverlay->hide();
}

// Notes are joined with newlines; for example, notes "A" and "B" give "A\nB". Nothing is drawn
// when there are no notes.
void MainMenuState::showKeepingNotice() {
    if (MenuSelection::keepingNoticeGiven)
        return;
    MenuSelection::keepingNoticeGiven = true;
    std::string notice;
    for (const std::string& note : PlayerFiles::whatCannotBeKept()) {
        // Also on standard error: the log may be among what is not kept.
        Ogre::LogManager::getSingleton().logMessage(note, Ogre::LML_CRITICAL);
        std::cerr << "korvanth: " << note << std::endl;
        notice += (notice.empty() ? "" : "\n") + note;
    }
    if (notice.empty())
        return;
    // 780 − 20 = 760 wide and 590 − 495 = 95 high; fitCaption shrinks the text from height 18 when
    // it does not fit.
    const int width = NoticeArea.right - NoticeArea.left;
    const int height = NoticeArea.bottom - NoticeArea.top;
    Ogre::TextAreaOverlayElement* area =
        text(KeepingNoticeName, NoticeArea.left, NoticeArea.top, width, height, 18, "", TitleText);
    menuBar->addChild(area);
    fitCaption(area, notice, static_cast<float>(width), static_cast<float>(height), 18);
}

// The names must match those used at creation. Clearing overlaysBuilt makes a second call do
// nothing.
void MainMenuState::destroyOverlays() {
    if (!overlaysBuilt)
        return;
    menuLettering.destroy();
    for (const char* name :
         {KeepingNoticeName, "MenuBar", "MenuBackground", "MenuButton1", "MenuButton2", "MenuButton3",
          "MenuButton4", "MenuButton5", "CreditsImage", "CreditsBackground"})
        destroyElement(name);
    for (const char* name : {"MenuOverlay", "MenuBGOverlay", "MenuMouseoverOverlay", "CreditsOverlay"})
        destroyOverlay(name);
    if (campaignOverlaysBuilt)
        destroyCampaignOverlays();
    hoverPanels.clear();
    overlaysBuilt = false;
}

// For example, a frame whose left edge is at 112 and a pointer at 412 give 300.
float MainMenuState::frameX() const {
    return gui->getMouseX() - static_cast<float>(centredFrame(FrameWidth, FrameHeight).left);
}

float MainMenuState::frameY() const {
    return gui->getMouseY() - static_cast<float>(centredFrame(FrameWidth, FrameHeight).top);
}

// While page is PendingPage, clicks, keys and hover match no page, until frameStarted() runs the
// transition.
void MainMenuState::switchPage(int target) {
    fromPage = page;
    toPage = target;
    page = PendingPage;
    transitionPending = true;
}

// The campaign and custom-map pages share campaignOverlay and campaignMouseoverOverlay and differ
// only in their background overlay; null overlays are skipped, and PendingPage shows or hides
// nothing.
void MainMenuState::showPage(int which, bool show) {
    std::vector<Ogre::Overlay*> overlays;
    switch (which) {
        case MainPage: overlays = {menuOverlay, menuBGOverlay, menuMouseoverOverlay}; break;
        case CampaignPage: overlays = {campaignBGOverlay, campaignOverlay, campaignMouseoverOverlay}; break;
        case CustomMapPage: overlays = {customMapBGOverlay, campaignOverlay, campaignMouseoverOverlay}; break;
        case CreditsPage: overlays = {creditsOverlay}; break;
        default: break;
    }
    for (Ogre::Overlay* o : overlays) {
        if (!o)
            continue;
        if (show)
            o->show();
        else
            o->hide();
    }
}

// Campaign overlays are built before they are shown, and the maps are loaded before the page is
// filled.
void MainMenuState::updatePageTransition() {
    showPage(fromPage, false);
    if (fromPage == CreditsPage)
        playSound("menu/monks/flip_1.wav");
    if (toPage == CampaignPage || toPage == CustomMapPage)
        createCampaignOverlays();
    showPage(toPage, true);
    if (toPage == CampaignPage) {
        loadCampaignMaps();
        updateCampaignPage();
    } else if (toPage == CustomMapPage) {
        loadCustomMaps();
        updateCustomMapPage();
    }
    // updateMapPage's own showPageNotice() ran while page was still PendingPage and so hid the
    // notice; page must be set first for the call below to show it.
    page = toPage;
    if (toPage == CampaignPage || toPage == CustomMapPage)
        showPageNotice();
    transitionPending = false;
}

bool MainMenuState::frameStarted(Ogre::FrameEvent) {
    if (transitionPending)
        updatePageTransition();
    // pointerMoved starts true, so the first frame updates hover. It is cleared only on pages that
    // handle it, so on credits it waits for the next page.
    if (overlaysBuilt && pointerMoved) {
        const int x = static_cast<int>(std::trunc(frameX()));
        const int y = static_cast<int>(std::trunc(frameY()));
        if (page == MainPage) {
            updateMenuHover(x, y);
            pointerMoved = false;
        } else if (page == CampaignPage || page == CustomMapPage) {
            showMedalDescription(x, y);
            pointerMoved = false;
        }
    }
    return true;
}

// hoverPanels[i] pairs with MainButtons[i]; this uses the rectangle's contains(), while clicks use
// the strict test in mainPageClicked.
void MainMenuState::updateMenuHover(int x, int y) {
    for (size_t i = 0; i < hoverPanels.size(); ++i) {
        if ((layout->*MainButtons[i].rect).contains(x, y))
            hoverPanels[i]->show();
        else
            hoverPanels[i]->hide();
    }
}

// The inequalities are strict, so a click exactly on a button's edge hits none.
void MainMenuState::mainPageClicked(float x, float y) {
    for (size_t i = 0; i < 5; ++i) {
        const LayoutRect& r = layout->*MainButtons[i].rect;
        if (!(r.left < x && x < r.right && r.top < y && y < r.bottom))
            continue;
        switch (i) {
            case 0: switchPage(CampaignPage); break;
            case 1: switchPage(CustomMapPage); break;
            // Options sets only next and changeState; the actual state change happens outside this
            // class.
            case 2:
                next = new OptionsState();
                changeState = true;
                break;
            case 3: switchPage(CreditsPage); break;
            default:
                // Waiting records are written before the quit request, and the Exit sound still
                // plays below.
                LevelScoreState::writeWaitingRecords(Profile::DefaultLockWait);
                requestQuit();
                break;
        }
        playSound(MainButtons[i].sound);
        return;
    }
}

// The GUI receives relative motion and keeps the absolute pointer position that frameX and frameY
// read.
bool MainMenuState::mouseMoved(const OIS::MouseEvent& evt) {
    gui->injectMouseMove(static_cast<float>(evt.state.X.rel), static_cast<float>(evt.state.Y.rel));
    pointerMoved = true;
    return true;
}

// The button is ignored: any mouse button counts as a click.
bool MainMenuState::mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID) {
    const float x = frameX();
    const float y = frameY();
    switch (page) {
        case MainPage: mainPageClicked(x, y); break;
        case CampaignPage: campaignPageClicked(x, y); break;
        case CustomMapPage: customMapPageClicked(x, y); break;
        case CreditsPage: switchPage(MainPage); break;
        default: break;
    }
    return true;
}

bool MainMenuState::keyPressed(const OIS::KeyEvent& evt) {
    switch (page) {
        case CampaignPage:
        case CustomMapPage:
            // Escape goes back from either map page; any other key goes to mapPageKey with that
            // page's list and stored index.
            if (evt.key == OIS::KC_ESCAPE)
                switchPage(MainPage);
            else if (page == CampaignPage)
                mapPageKey(evt, campaignMaps, MenuSelection::campaignIndex, true);
            else
                mapPageKey(evt, customMaps, MenuSelection::customIndex, false);
            break;
        case CreditsPage:
            // Escape or Return leaves the credits, like any click does.
            if (evt.key == OIS::KC_ESCAPE || evt.key == OIS::KC_RETURN)
                switchPage(MainPage);
            break;
        default: break;
    }
    return true;
}
