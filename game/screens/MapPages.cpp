// The campaign and custom-map pages of the main menu, and the two level lists they show.
#include "game/screens/MainMenuState.h"

#include "common/AsciiCase.h"
#include "common/PlayerFiles.h"
#include "common/FileError.h"
#include "common/RegularFile.h"
#include "common/level/LevelFileName.h"
#include "common/level/LevelFileReader.h"
#include "common/level/PictureLegend.h"
#include "game/core/profile/CampaignList.h"
#include "game/core/profile/LevelOrder.h"
#include "game/core/profile/MedalTexts.h"
#include "game/gui/GuiSystem.h"
#include "game/hud/LayoutConfig.h"
#include "game/level/Level.h"
#include "game/screens/PlayState.h"
#include "game/sound/SoundManager.h"

#include <OgreImage.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreString.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgrePanelOverlayElement.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

#include <boost/filesystem.hpp>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <system_error>

using namespace ScreenOverlays;

namespace {
const char* const PlacedElements[] = {
    "CampaignMapTitle",         "CampaignMapDescription", "CampaignBestTime",
    "CampaignMedalDescription", "CampaignMapImage",       "CampaignMedal1",
    "CampaignMedal2",           "CampaignMedal3",         "CampaignThumbnail1",
    "CampaignThumbnail2",       "CampaignThumbnail3",     "CampaignEasyMouseover",
    "CampaignMediumMouseover",  "CampaignHardMouseover",  "CampaignText",
    "CampaignStaticImages",     "CampaignMapScroll",      "CampaignBar",
    "CampaignBackground",       "CustomMapBar",           "CustomMapBackground"};

// In place of the best time of a level that cannot be played.
const char* const UnplayableText = "Cannot be played";

// Character heights of the page's texts; a text too big for its rectangle wraps and shrinks.
const float TitleHeight = 30;
const float DescriptionHeight = 16;
const float BestTimeHeight = 34;
const float MedalTextHeight = 24;
const float NoticeHeight = 18;
// The medal tooltip's own text, which a level's medals replace.
const char* const MedalTooltipDefault = "This medal does this and that :)";
// The picture legend: columns, the captions' height and the room between a swatch and its caption.
const int LegendColumns = 2;
const float LegendTextHeight = 15;
const int LegendGap = 6;

void fitOnRect(Ogre::TextAreaOverlayElement* area, const std::string& caption, const LayoutRect& r,
               float charHeight) {
    fitCaption(area, caption, r.right - r.left, r.bottom - r.top, charHeight);
}

bool holds(const LayoutRect& r, float x, float y) {
    return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

// An element placed on a layout rectangle of the frame.
Ogre::OverlayContainer* placedPanel(const std::string& name, const std::string& material,
                                    const FrameOrigin& frame, const LayoutRect& r) {
    return panel(name, material, frame, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

Ogre::TextAreaOverlayElement* placedText(const std::string& name, const FrameOrigin& frame,
                                         const LayoutRect& r, float height, const std::string& caption) {
    return text(name, frame, r.left, r.top, r.right - r.left, r.bottom - r.top, height, caption);
}

Ogre::OverlayContainer* container(const std::string& name) {
    return static_cast<Ogre::OverlayContainer*>(
        Ogre::OverlayManager::getSingleton().createOverlayElement("Panel", name));
}

// The hidden background overlay "<page>BGOverlay" of a page: the sky "<page>Background" holding the
// frame's bar "<page>Bar" (element and material names alike).
Ogre::Overlay* backgroundWithBar(const std::string& page, const FrameOrigin& frame,
                                 Ogre::OverlayContainer*& bar) {
    Ogre::OverlayContainer* background = screenPanel(page + "Background", page + "Background");
    bar =
        panel(page + "Bar", page + "Bar", frame, 0, 0, MainMenuState::FrameWidth, MainMenuState::FrameHeight);
    background->addChild(bar);
    Ogre::Overlay* result = overlay(page + "BGOverlay", 50);
    result->add2D(background);
    result->hide();
    return result;
}

void logLine(const std::string& text) {
    Ogre::LogManager::getSingleton().logMessage(text);
}

// Loads the picture file named by a level's header from the level's own folder as the texture of
// the given name. False when the file is missing, is no regular file (a folder, a FIFO: never
// waited on), cannot be read or is no picture; every refusal but a missing file is logged.
bool loadPictureBesideLevel(const std::string& levelPath, const std::string& pictureFile,
                            const std::string& textureName) {
    const boost::filesystem::path file = boost::filesystem::path(levelPath).parent_path() / pictureFile;
    RegularFile::Stream in(file.string());
    std::string bytes;
    // Read whole into memory before it is decoded, within the bound of every outside file.
    if (!in.readAll(bytes)) {
        if (!in.isMissing())
            logLine("Level picture \"" + file.string() + "\" cannot be shown: " + in.refusal());
        return false;
    }
    if (bytes.empty()) {
        logLine("Level picture \"" + file.string() + "\" cannot be shown: the file is empty");
        return false;
    }
    try {
        Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(const_cast<char*>(bytes.data()), bytes.size()));
        Ogre::Image image;
        // Ogre's codecs go by the file's extension.
        std::string kind = asciiLowerCase(file.extension().string());
        kind = Ogre::StringUtil::replaceAll(kind, ".", "");
        image.load(stream, kind);
        Ogre::TextureManager::getSingleton().loadImage(
            textureName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, image);
        return true;
    } catch (const std::exception& e) {
        logLine("Level picture \"" + file.string() + "\" cannot be shown: " + e.what());
        return false;
    }
}

// A texture of the game's own folders that the picture name names, loaded; false when there is none
// or it is no picture.
bool loadGameTexture(const std::string& name) {
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceExistsInAnyGroup(name))
        return false;
    try {
        Ogre::TextureManager::getSingleton().load(name, groups.findGroupContainingResource(name));
        return true;
    } catch (const std::exception& e) {
        logLine("Level picture \"" + name + "\" cannot be shown: " + e.what());
        return false;
    }
}

// The names of a folder's entries in the order the file system gives them. Nothing is looked at
// but the names: what each one is, is for the one who opens it to find out.
std::vector<std::string> folderNames(const std::string& folder) {
    namespace fs = boost::filesystem;
    std::vector<std::string> names;
    boost::system::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    return names;
}

// Why the levels of a folder cannot be listed (the system's reason), empty when they can. The
// folder is looked at before it is opened: a FIFO is never opened, so never waited on.
std::string unlistable(const std::string& folder) {
    struct stat info;
    if (stat(folder.c_str(), &info) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return std::strerror(ENOTDIR);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return std::strerror(errno);
    closedir(dir);
    return "";
}

// A material that can be shown: the given one when it exists, else the empty picture.
const std::string& shownMaterial(const std::string& name) {
    static const std::string empty = "EmptyMaterial";
    return Ogre::MaterialManager::getSingleton().resourceExists(name) ? name : empty;
}

// Shows a level's picture on a panel. Ogre lays a panel's texture over it only when the panel is
// first drawn or its corners change: a panel first drawn without a picture (the left thumbnail
// beside the first level) would show a later one's corner pixel alone, so the corners are set anew.
void showPicture(Ogre::OverlayElement* element, const std::string& material) {
    element->setMaterialName(shownMaterial(material));
    static_cast<Ogre::PanelOverlayElement*>(element)->setUV(0, 0, 1, 1);
}

// The material of the legend strip of the level pictures, made once.
const std::string& legendMaterial() {
    static const std::string name = "CampaignPictureLegend";
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (!materials.resourceExists(name)) {
        Ogre::MaterialPtr material =
            materials.create(name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setLightingEnabled(false);
        pass->setDepthCheckEnabled(false);
        // Each swatch is shown at its own size: its pixels as drawn, none from the next one.
        pass->createTextureUnitState(PictureLegend::StripFile)->setTextureFiltering(Ogre::TFO_NONE);
    }
    return name;
}
}  // namespace

void MainMenuState::createCampaignOverlays() {
    if (campaignOverlaysBuilt)
        return;
    const FrameOrigin frame = centredFrame(FrameWidth, FrameHeight);
    const LayoutConfig& l = *layout;

    campaignBGOverlay = backgroundWithBar("Campaign", frame, campaignBar);

    Ogre::OverlayContainer* texts = container("CampaignText");
    mapTitle = placedText("CampaignMapTitle", frame, l.TitleText, TitleHeight, "There is no cow level");
    mapDescription = placedText("CampaignMapDescription", frame, l.DescriptionText, DescriptionHeight,
                                "There is a cow level");
    bestTime = placedText("CampaignBestTime", frame, l.BestTimeText, BestTimeHeight, "Best Time: ");
    medalDescription =
        placedText("CampaignMedalDescription", frame, l.MedalDescriptionText, MedalTextHeight, "");
    fitOnRect(medalDescription, MedalTooltipDefault, l.MedalDescriptionText, MedalTextHeight);
    // A note of the page (why levels or records are missing) stands where a medal's text does,
    // over the medals' meanings.
    pageNotice = placedText("CampaignNotice", frame, l.MedalDescriptionText, NoticeHeight, "");
    pageNotice->hide();
    for (Ogre::OverlayElement* e : {mapTitle, mapDescription, bestTime, medalDescription, pageNotice})
        texts->addChild(e);
    texts->show();
    campaignOverlay = overlay("CampaignOverlay");
    campaignOverlay->add2D(texts);

    Ogre::OverlayContainer* images = container("CampaignStaticImages");
    mapImage = placedPanel("CampaignMapImage", "", frame, l.LargePreviewImage);
    images->addChild(static_cast<Ogre::OverlayContainer*>(mapImage));
    const LayoutRect* medalRects[3] = {&l.Medal1, &l.Medal2, &l.Medal3};
    for (int i = 0; i < 3; ++i) {
        medals[i] = placedPanel("CampaignMedal" + std::to_string(i + 1),
                                std::string(MapList::MedalBases[i]) + "0", frame, *medalRects[i]);
        images->addChild(static_cast<Ogre::OverlayContainer*>(medals[i]));
    }
    Ogre::OverlayContainer* scroll = container("CampaignMapScroll");
    const LayoutRect* thumbRects[3] = {&l.ThumbnailImage1, &l.ThumbnailImage2, &l.ThumbnailImage3};
    for (int i = 0; i < 3; ++i) {
        Ogre::OverlayContainer* thumb =
            placedPanel("CampaignThumbnail" + std::to_string(i + 1), "", frame, *thumbRects[i]);
        scroll->addChild(thumb);
        thumbnails.push_back(thumb);
    }
    campaignOverlay->add2D(images);
    campaignOverlay->add2D(scroll);
    campaignOverlay->hide();
    campaignOverlay->setZOrder(150);

    campaignMouseoverOverlay = overlay("CampaignMouseoverOverlay", 200);
    const char* highlightNames[3] = {"CampaignEasyMouseover", "CampaignMediumMouseover",
                                     "CampaignHardMouseover"};
    const LayoutRect* difficultyRects[3] = {&l.EasyButton, &l.MediumButton, &l.HardButton};
    for (int i = 0; i < 3; ++i) {
        Ogre::OverlayContainer* highlight =
            placedPanel(highlightNames[i], "CampaignDiffMouseover", frame, *difficultyRects[i]);
        if (MenuSelection::selectedDifficulty != i + 1)
            highlight->hide();
        campaignMouseoverOverlay->add2D(highlight);
        difficultyHighlights.push_back(highlight);
    }
    campaignMouseoverOverlay->hide();

    customMapBGOverlay = backgroundWithBar("CustomMap", frame, customMapBar);

    // Our bar pictures carry no lettering: the buttons get faces and captions on both bars.
    struct Face {
        const LayoutRect* rect;
        const char* caption;
    };
    const Face faces[] = {{&l.MainMenuButton, "Main Menu"}, {&l.PrevButton, "Previous"},
                          {&l.NextButton, "Next"},          {&l.PlayButton, "Play"},
                          {&l.EasyButton, "Easy"},          {&l.MediumButton, "Medium"},
                          {&l.HardButton, "Hard"}};
    for (const Face& f : faces) {
        const int w = f.rect->right - f.rect->left;
        const int h = f.rect->bottom - f.rect->top;
        campaignLettering.button(campaignBar, *f.rect, w, h, f.caption, 24);
        customLettering.button(customMapBar, *f.rect, w, h, f.caption, 24);
    }
    campaignLettering.caption(campaignBar, FrameWidth / 2, 8, "Campaign", 30, ButtonText, true);
    customLettering.caption(customMapBar, FrameWidth / 2, 8, "Custom Maps", 30, ButtonText, true);
    addPictureLegend();
    campaignOverlaysBuilt = true;
}

void MainMenuState::addPictureLegend() {
    // The campaign's pictures are maps drawn from the levels (a custom level's picture is its own):
    // what their marks mean stands on the campaign page only, in columns down the legend's box.
    const LayoutRect& box = layout->LegendBox;
    const int rows = (PictureLegend::Count + LegendColumns - 1) / LegendColumns;
    const int pitch = (box.bottom - box.top) / rows;
    const int columnWidth = (box.right - box.left) / LegendColumns;
    const int swatch = PictureLegend::SwatchPixels;
    const float share = 1.0f / PictureLegend::Count;
    for (int i = 0; i < PictureLegend::Count; ++i) {
        const int x = box.left + i / rows * columnWidth;
        const int y = box.top + i % rows * pitch;
        campaignLettering.picture(campaignBar, x, y + (pitch - swatch) / 2, swatch, swatch, legendMaterial(),
                                  i * share, 0, (i + 1) * share, 1);
        campaignLettering.caption(campaignBar, x + swatch + LegendGap, y + (pitch - LegendTextHeight) / 2,
                                  PictureLegend::Entries[i].caption, LegendTextHeight,
                                  Ogre::ColourValue::Black);
    }
}

void MainMenuState::destroyCampaignOverlays() {
    campaignLettering.destroy();
    customLettering.destroy();
    destroyElement("CampaignNotice");
    for (const char* name : PlacedElements)
        destroyElement(name);
    for (const char* name :
         {"CampaignBGOverlay", "CampaignOverlay", "CampaignMouseoverOverlay", "CustomMapBGOverlay"})
        destroyOverlay(name);
    thumbnails.clear();
    difficultyHighlights.clear();
    campaignOverlaysBuilt = false;
}

void MainMenuState::ensurePictureMaterial(MapInfo& map) {
    if (map.pictureFile.empty() || map.bestTime == MapInfo::Locked)
        return;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists(map.material))
        return;
    // The picture beside the level comes first (the custom folder is no resource location); a
    // name of the game's own textures is found in its folders. Anything else (a name that leaves
    // the level's folder, a folder, a FIFO, an unreadable file, no picture) would show as a broken
    // texture or end the game: the level then shows the empty picture.
    const std::string picture = "Level picture \"" + map.pictureFile + "\" of \"" + map.path + "\"";
    try {
        std::string texture;
        if (!LevelFileReader::isSafeRelativeName(map.pictureFile)) {
            logLine(picture + " is refused: it leaves the level's folder");
        } else if (loadPictureBesideLevel(map.path, map.pictureFile, map.material)) {
            texture = map.material;
        } else if (loadGameTexture(map.pictureFile)) {
            texture = map.pictureFile;
        } else {
            logLine(picture + " is not shown: the empty picture stands in");
        }
        if (!texture.empty()) {
            Ogre::MaterialPtr material =
                materials.create(map.material, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
            Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
            pass->setLightingEnabled(false);
            pass->setDepthCheckEnabled(false);
            pass->createTextureUnitState(texture);
            return;
        }
    } catch (const std::exception& e) {
        logLine(picture + " cannot be shown: " + e.what());
    }
    map.material = "EmptyMaterial";
}

void MainMenuState::readProfileAhead() {
    // The keys both pages will look up: the campaign's entries and the custom levels' names. The
    // paths are taken here: the other thread reads no setting of the game.
    const auto read = [campaignList = GamePaths::campaignList(), campaignFolder = GamePaths::campaignFolder(),
                       folders = PlayerFiles::customFolders(), path = Profile::defaultPath()] {
        Profile profile(path);
        try {
            std::vector<std::string> keys = CampaignList(campaignList, campaignFolder).entries();
            for (const std::string& folder : folders)
                for (const std::string& name : folderNames(folder))
                    if (isLevelFileName(name))
                        keys.push_back(name);
            profile.readFor(keys);
        } catch (const std::exception&) {
            // The page reads the files again and reports what it finds.
        }
        return profile;
    };
    try {
        profileAhead = std::async(std::launch::async, read);
    } catch (const std::system_error&) {
        // No thread to be had: the page reads the profile when it is opened.
    }
}

const Profile& MainMenuState::profileForLists() {
    if (profileAhead.valid())
        listProfile = profileAhead.get();
    return listProfile;
}

void MainMenuState::loadCampaignMaps() {
    if (campaignMapsLoaded)
        return;
    std::vector<std::string> notes;
    campaignMaps = MapList::loadCampaign(profileForLists(), GamePaths::campaignList(),
                                         GamePaths::campaignFolder(), &notes);
    for (const std::string& note : notes)
        logLine(note);
    campaignNotice = MapList::recordsNote(profileForLists());
    if (campaignMaps.empty())
        throw FileError(
            GamePaths::campaignList(),
            "No campaign map files found! Check the text file \"..\\data\\levels\\Campaign\\campaign.maps\"");
    if (!MenuSelection::campaignFirstLoadDone) {
        MenuSelection::campaignIndex =
            MapList::firstCampaignSelection(campaignMaps, MenuSelection::campaignIndex);
        MenuSelection::campaignFirstLoadDone = true;
    }
    campaignMapsLoaded = true;
}

void MainMenuState::loadCustomMaps() {
    if (customMapsLoaded)
        return;
    // The install's custom levels, then the player's own; the list goes on across the folders.
    std::vector<std::string> notes;
    customNotice.clear();
    bool anyFolder = false;
    const Profile& profile = profileForLists();
    for (const std::string& folder : PlayerFiles::customFolders()) {
        // The player's own folder made useless (a FIFO, a file, a folder they may not read) hides
        // their levels: the page says so. The install's is the game's business.
        const std::string why = unlistable(folder);
        if (!why.empty()) {
            if (folder == PlayerFiles::playerCustomFolder()) {
                customNotice = "Your own levels in \"" + folder + "\" cannot be listed: " + why + ".";
                notes.push_back(customNotice);
            }
            continue;
        }
        anyFolder = true;
        const std::vector<MapInfo> maps = MapList::loadCustom(profile, folderNames(folder), folder, &notes,
                                                              static_cast<int>(customMaps.size()));
        customMaps.insert(customMaps.end(), maps.begin(), maps.end());
    }
    // By name, so a player finds a level as in any list; the folders' own order is the machine's.
    LevelOrder::sortByName(customMaps);
    const std::string records = MapList::recordsNote(profile);
    customNotice += (customNotice.empty() || records.empty() ? "" : "\n") + records;
    for (const std::string& note : notes)
        logLine(note);
    if (!anyFolder)
        return;
    if (!MenuSelection::customFirstLoadDone) {
        ++MenuSelection::customIndex;
        MenuSelection::customFirstLoadDone = true;
    }
    customMapsLoaded = true;
}

void MainMenuState::showPageNotice() {
    const std::string& notice = page == CustomMapPage ? customNotice : campaignNotice;
    if (notice.empty() || (page != CampaignPage && page != CustomMapPage)) {
        pageNotice->hide();
        return;
    }
    fitOnRect(pageNotice, notice, layout->MedalDescriptionText, NoticeHeight);
    medalDescription->hide();
    pageNotice->show();
}

void MainMenuState::updateCampaignPage() {
    updateMapPage(campaignMaps, MenuSelection::campaignIndex);
}

void MainMenuState::updateCustomMapPage() {
    updateMapPage(customMaps, MenuSelection::customIndex);
}

void MainMenuState::updateMapPage(std::vector<MapInfo>& maps, int& index) {
    if (maps.empty()) {
        // No level: no medals to tell of (the campaign's would otherwise stay).
        medalDescription->hide();
        return;
    }
    index = MapList::pageSelection(maps, index);
    // A picture is made when its level is first shown: a list of a thousand levels would otherwise
    // decode a thousand pictures before the page appears.
    for (int shown = index - 1; shown <= index + 1; ++shown)
        if (shown >= 0 && shown < static_cast<int>(maps.size()))
            ensurePictureMaterial(maps[shown]);
    const MapInfo& map = maps[index];
    if (index > 0) {
        showPicture(thumbnails[0], maps[index - 1].material);
        thumbnails[0]->show();
    } else {
        thumbnails[0]->hide();
    }
    showPicture(thumbnails[1], map.material);
    if (index + 1 >= static_cast<int>(maps.size())) {
        thumbnails[2]->hide();
    } else {
        showPicture(thumbnails[2], maps[index + 1].material);
        thumbnails[2]->show();
    }
    showPicture(mapImage, map.material);
    const LayoutConfig& l = *layout;
    fitOnRect(mapTitle, map.displayName, l.TitleText, TitleHeight);
    // A level that cannot be played shows why in place of its description; on the campaign page
    // the picture legend stands below the description.
    LayoutRect description = l.DescriptionText;
    if (&maps == &campaignMaps)
        description.bottom = std::min(description.bottom, l.LegendBox.top - LegendGap);
    const bool playable = map.unplayable.empty();
    fitOnRect(mapDescription, playable ? map.description : map.unplayable, description, DescriptionHeight);
    fitOnRect(bestTime, playable ? MapList::bestTimeText(map.bestTime) : UnplayableText, l.BestTimeText,
              BestTimeHeight);
    const std::int16_t grades[3] = {map.starMedal, map.timeMedal, map.birdMedal};
    for (int i = 0; i < 3; ++i)
        medals[i]->setMaterialName(MapList::medalMaterial(MapList::MedalBases[i], grades[i]));
    showMedalMeanings(map);
    showPageNotice();
}

void MainMenuState::showMedalMeanings(const MapInfo& map) {
    fitOnRect(medalDescription, MedalTexts::meanings(map.medalTime), layout->MedalDescriptionText,
              MedalTextHeight);
    medalDescription->show();
}

void MainMenuState::campaignPageClicked(float x, float y) {
    mapPageClicked(x, y, campaignMaps, MenuSelection::campaignIndex, true);
}

void MainMenuState::customMapPageClicked(float x, float y) {
    mapPageClicked(x, y, customMaps, MenuSelection::customIndex, false);
}

void MainMenuState::mapPageClicked(float x, float y, std::vector<MapInfo>& maps, int& index, bool campaign) {
    const LayoutConfig& l = *layout;
    if (holds(l.MainMenuButton, x, y)) {
        playSound("menu/monks/flip_1.wav");
        switchPage(MainPage);
    } else if (holds(l.PrevButton, x, y)) {
        playSound("menu/xylophone/fxm_1.wav");
        --index;
        updateMapPage(maps, index);
    } else if (holds(l.NextButton, x, y)) {
        playSound("menu/xylophone/fxm_5.wav");
        ++index;
        updateMapPage(maps, index);
    } else if (holds(l.PlayButton, x, y)) {
        playSound("menu/monks/flip_5.wav");
        sound->stopMusic();
        if (!maps.empty() && !levelStarting)
            startLevel(maps, index, campaign);
    } else if (holds(l.EasyButton, x, y)) {
        selectDifficulty(1);
        playSound("menu/xylophone/fxm_2.wav");
    } else if (holds(l.MediumButton, x, y)) {
        selectDifficulty(2);
        playSound("menu/xylophone/fxm_3.wav");
    } else if (holds(l.HardButton, x, y)) {
        selectDifficulty(3);
        playSound("menu/xylophone/fxm_4.wav");
    }
}

void MainMenuState::mapPageKey(const OIS::KeyEvent& evt, std::vector<MapInfo>& maps, int& index,
                               bool campaign) {
    if (evt.key == OIS::KC_RIGHT) {
        ++index;
        updateMapPage(maps, index);
    } else if (evt.key == OIS::KC_LEFT) {
        --index;
        updateMapPage(maps, index);
    } else if (evt.key == OIS::KC_RETURN) {
        // A second Return before the switch must not load the level over itself.
        if (!maps.empty() && !levelStarting)
            startLevel(maps, index, campaign);
    }
}

void MainMenuState::startLevel(std::vector<MapInfo>& maps, int index, bool campaign) {
    MapInfo& map = maps[index];
    // A level that cannot be played says why on its page, which stays: so does one that was a
    // level when the page was filled but has been taken away, replaced (by a folder, a FIFO) or
    // spoilt since. An error of the level's own file never ends the game; one of the game's own
    // files (a creature's settings) still does. The level is built from this one read.
    if (map.unplayable.empty()) {
        RegularFile::Stream file(map.path);
        try {
            if (!file.isOpen())
                throw FileError(map.path, "\"" + map.path + "\" cannot be read: " + file.refusal() + ".");
            const LevelFile read = LevelFileReader::read(file);
            level->setDifficulty(MenuSelection::selectedDifficulty);
            level->load(map.path, read, campaign);
        } catch (const FileError& e) {
            if (e.getFile() != map.path)
                throw;
            MapList::markUnplayable(map, e.what(), boost::filesystem::path(map.path).filename().string(),
                                    index);
        }
    }
    if (!map.unplayable.empty()) {
        logLine("Level \"" + map.path + "\" cannot be played: " + map.unplayable);
        updateMapPage(maps, index);
        return;
    }
    levelStarting = true;
    auto* play = new PlayState();
    play->showLevelCard();
    next = play;
    changeState = true;
}

void MainMenuState::selectDifficulty(std::uint16_t difficulty) {
    MenuSelection::selectedDifficulty = difficulty;
    for (size_t i = 0; i < difficultyHighlights.size(); ++i) {
        if (static_cast<int>(i) + 1 == difficulty)
            difficultyHighlights[i]->show();
        else
            difficultyHighlights[i]->hide();
    }
}

void MainMenuState::showMedalDescription(int x, int y) {
    const LayoutConfig& l = *layout;
    const LayoutRect* difficultyRects[3] = {&l.EasyButton, &l.MediumButton, &l.HardButton};
    for (size_t i = 0; i < difficultyHighlights.size(); ++i) {
        if (difficultyRects[i]->contains(x, y))
            difficultyHighlights[i]->show();
        else if (static_cast<int>(i) + 1 != MenuSelection::selectedDifficulty)
            difficultyHighlights[i]->hide();
    }
    const bool customPage = page == CustomMapPage;
    const std::vector<MapInfo>& maps = customPage ? customMaps : campaignMaps;
    const int index = customPage ? MenuSelection::customIndex : MenuSelection::campaignIndex;
    const LayoutRect* medalRects[3] = {&l.Medal1, &l.Medal2, &l.Medal3};
    int medal = -1;
    for (int i = 0; i < 3 && medal < 0; ++i)
        if (medalRects[i]->contains(x, y))
            medal = i;
    if (medal < 0) {
        // The medals' meanings stand in the tooltip's place, and the page's note over them.
        if (maps.empty())
            medalDescription->hide();
        else
            showMedalMeanings(maps[MapList::pageSelection(maps, index)]);
        showPageNotice();
        return;
    }
    // No level to tell of: a medal under the pointer shows the tooltip's own text.
    std::string tooltip = MedalTooltipDefault;
    if (!maps.empty()) {
        const MapInfo& map = maps[MapList::pageSelection(maps, index)];
        switch (medal) {
            case 0: tooltip = MapList::starMedalTooltip(map.starMedal); break;
            case 1: tooltip = MapList::timeMedalTooltip(map.timeMedal, map.medalTime, customPage); break;
            default: tooltip = MapList::birdMedalTooltip(map.birdMedal); break;
        }
    }
    fitOnRect(medalDescription, tooltip, l.MedalDescriptionText, MedalTextHeight);
    pageNotice->hide();
    medalDescription->show();
}
