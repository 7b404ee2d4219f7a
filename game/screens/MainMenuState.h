#pragma once

#include "game/screens/GameState.h"
#include "game/core/profile/MapList.h"
#include "game/screens/ScreenOverlays.h"

#include <cstdint>
#include <future>
#include <vector>

namespace Ogre {
class Overlay;
class OverlayContainer;
class OverlayElement;
class OverlayManager;
class TextAreaOverlayElement;
}  // namespace Ogre
class GuiSystem;
class LayoutConfig;
class Level;
class SceneContext;
class SoundManager;

// The choices of the campaign and custom-map pages; they outlive each menu object, so the next menu
// opens on the same level and difficulty.
namespace MenuSelection {
extern std::uint16_t selectedDifficulty;  // 1 easy, 2 medium, 3 hard
extern int campaignIndex;
extern int customIndex;
extern bool campaignFirstLoadDone;
extern bool customFirstLoadDone;
// What of the player's files cannot be kept has been said (once a run, on the first menu).
extern bool keepingNoticeGiven;
}  // namespace MenuSelection

// The main menu: the first screen and the one every finished or abandoned level returns to. It
// shows one of its pages in an 800 x 600 frame centred in the viewport: the main page (campaign,
// custom maps, options, credits, exit), the campaign and custom-map pages where a level and a
// difficulty are picked, and the credits. A page change waits for the next frame start.
class MainMenuState : public GameState {
public:
    enum Page { MainPage = 0, CampaignPage = 1, CustomMapPage = 2, CreditsPage = 4, PendingPage = 5 };
    static constexpr const char* KeepingNoticeName = "MenuKeepingNotice";
    static constexpr int FrameWidth = 800;
    static constexpr int FrameHeight = 600;

    MainMenuState();
    ~MainMenuState() override;

    void enter(GameState* previous) override;
    bool frameStarted(Ogre::FrameEvent evt) override;
    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool mouseMoved(const OIS::MouseEvent& evt) override;
    bool mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;

    void switchPage(int target);
    void mainPageClicked(float x, float y);
    void updateMenuHover(int x, int y);
    void updatePageTransition();

    // The level lists, read once per menu object when their page is first shown.
    void loadCampaignMaps();
    void loadCustomMaps();

    // The campaign and custom-map pages (one set of elements for both).
    void createCampaignOverlays();
    void updateCampaignPage();
    void updateCustomMapPage();
    void campaignPageClicked(float x, float y);
    void customMapPageClicked(float x, float y);
    void showMedalDescription(int x, int y);
    // The page's note, where the medals' text stands while none is shown: why the player's own
    // levels or the records are missing. Hidden when there is none.
    void showPageNotice();
    const std::string& getCustomNotice() const { return customNotice; }

    int getPage() const { return page; }
    bool isTransitionPending() const { return transitionPending; }
    const std::vector<MapInfo>& getCampaignMaps() const { return campaignMaps; }
    const std::vector<MapInfo>& getCustomMaps() const { return customMaps; }

private:
    void createMenuOverlays();
    // Once a run, on its first menu: what of the player's files cannot be kept
    // (PlayerFiles::whatCannotBeKept), also written to the log and to standard error.
    void showKeepingNotice();
    void destroyOverlays();
    void destroyCampaignOverlays();
    // What the marks of the campaign's level pictures mean, on the campaign page's bar.
    void addPictureLegend();
    void showPage(int which, bool show);
    // The pointer in frame coordinates.
    float frameX() const;
    float frameY() const;

    // Shared by the campaign and custom-map pages: the list and index of the page.
    void updateMapPage(std::vector<MapInfo>& maps, int& index);
    // The medal text while no medal is under the pointer: what the level's three medals ask for.
    void showMedalMeanings(const MapInfo& map);
    void mapPageClicked(float x, float y, std::vector<MapInfo>& maps, int& index, bool campaign);
    void mapPageKey(const OIS::KeyEvent& evt, std::vector<MapInfo>& maps, int& index, bool campaign);
    void startLevel(std::vector<MapInfo>& maps, int index, bool campaign);
    void selectDifficulty(std::uint16_t difficulty);
    // Makes sure the picture material a listed level names exists.
    void ensurePictureMaterial(MapInfo& map);
    // Reads the profile's records of the levels both pages list on another thread while the menu
    // is shown, so a page of a thousand levels beside a large profile appears without reading it.
    void readProfileAhead();
    // The profile the pages list their levels with: the one read ahead (waited for when the read
    // is not through yet), which reads the file again only when it changed since.
    const Profile& profileForLists();

    bool overlaysBuilt = false;
    bool pointerMoved = true;
    bool campaignOverlaysBuilt = false;
    bool campaignMapsLoaded = false;
    bool customMapsLoaded = false;
    bool levelStarting = false;
    LayoutConfig* layout;
    SceneContext* scene;
    Level* level;
    Ogre::OverlayManager* overlayManager;

    Ogre::Overlay* menuOverlay = nullptr;
    Ogre::OverlayContainer* menuBar = nullptr;
    Ogre::Overlay* menuBGOverlay = nullptr;
    Ogre::OverlayContainer* menuBackground = nullptr;
    Ogre::Overlay* menuMouseoverOverlay = nullptr;
    std::vector<Ogre::OverlayElement*> hoverPanels;

    Ogre::Overlay* campaignBGOverlay = nullptr;
    Ogre::Overlay* campaignOverlay = nullptr;
    Ogre::Overlay* campaignMouseoverOverlay = nullptr;
    Ogre::Overlay* customMapBGOverlay = nullptr;
    Ogre::OverlayContainer* campaignBar = nullptr;
    Ogre::OverlayContainer* customMapBar = nullptr;
    Ogre::TextAreaOverlayElement* mapTitle = nullptr;
    Ogre::TextAreaOverlayElement* mapDescription = nullptr;
    Ogre::TextAreaOverlayElement* bestTime = nullptr;
    Ogre::TextAreaOverlayElement* medalDescription = nullptr;
    Ogre::TextAreaOverlayElement* pageNotice = nullptr;
    Ogre::OverlayElement* mapImage = nullptr;
    Ogre::OverlayElement* medals[3] = {nullptr, nullptr, nullptr};
    std::vector<Ogre::OverlayElement*> thumbnails;
    std::vector<Ogre::OverlayElement*> difficultyHighlights;

    Ogre::Overlay* creditsOverlay = nullptr;
    Ogre::OverlayContainer* creditsBackground = nullptr;
    Ogre::OverlayContainer* creditsImage = nullptr;

    std::vector<MapInfo> campaignMaps;
    std::vector<MapInfo> customMaps;
    std::string campaignNotice;
    std::string customNotice;
    std::future<Profile> profileAhead;  // its destruction waits for the read
    Profile listProfile;
    int page = MainPage;
    int fromPage = PendingPage;
    int toPage = PendingPage;
    bool transitionPending = false;
    GuiSystem* gui;
    SoundManager* sound;

    ScreenOverlays::Lettering menuLettering{"Menu"};
    ScreenOverlays::Lettering campaignLettering{"Campaign"};
    ScreenOverlays::Lettering customLettering{"CustomMap"};
};
