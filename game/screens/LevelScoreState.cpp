/*
 * The score screen after a finished level. enter() clears the level, deletes the play screen,
 * builds overlays for the frame, background, finish time and three medal places, grades the finish
 * from the timer and the level's medal time, and stores an improved record in the profile. Escape
 * or Menu, and Return or Continue, each first retry records kept back, then switch to the main
 * menu or the next campaign level. The destructor removes every element and overlay by the fixed
 * names enter() gave them and shuts down the GUI started there.
 */
#include "game/screens/LevelScoreState.h"

#include "game/core/profile/MapList.h"
#include "game/core/profile/MedalTexts.h"
#include "game/core/profile/Profile.h"
#include "game/gui/GuiSystem.h"
#include "game/hud/LayoutConfig.h"
#include "game/hud/TimerDisplay.h"
#include "game/level/Level.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/PlayState.h"
#include "game/sound/SoundManager.h"

#include <OgreLogManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

using namespace ScreenOverlays;

namespace {
const char* const ScoreMusic = "music/heavens_of_earth.ogg";
const char* const MedalImages[3] = {"LevelScoreMedal1Image", "LevelScoreMedal2Image",
                                    "LevelScoreMedal3Image"};
const char* const MedalLabels[3] = {"LevelScoreMedal1Label", "LevelScoreMedal2Label",
                                    "LevelScoreMedal3Label"};
const int MedalLefts[3] = {219, 369, 519};
const int MedalTop = 400;
const int MedalWidth = 62;
const int MedalHeight = 83;
// Each medal's label stands under it, as wide as the room between the medals' middles, between
// the two buttons.
const int LabelTop = MedalTop + MedalHeight + 4;
// The medals stand 150 apart and each label is centred on its medal's middle (MedalLeft + 31: 250,
// 400 and 550), so with this width neighbouring labels meet without overlapping.
const int LabelWidth = 150;
const int LabelHeight = 72;
const float LabelTextHeight = 17;
// The same x as the "Your time:" caption, so the time starts below it (170 against the caption's
// 135).
const int ResultLeft = 245;
const int ResultTop = 170;
const int ResultMargin = 15;
const Ogre::ColourValue ScoreText(0.3f, 0.15f, 0.05f);

// The bounds are strict, so a click exactly on an edge misses; mousePressed repeats the numbers of
// the back and onward rectangles of enter(), and the two must change together.
bool inArea(float x, float y, int left, int top, int right, int bottom) {
    return left < x && x < right && top < y && y < bottom;
}
}  // namespace

LevelScoreState::LevelScoreState()
    : level(Level::instance()),
      gui(GuiSystem::instance()),
      timer(TimerDisplay::instance()),
      sound(SoundManager::instance()) {
    prepareMenuSounds();
    // Loaded here; enter() plays it only when the level has music on, and stops any music
    // otherwise.
    sound->loadSound(ScoreMusic, false);
}

LevelScoreState::~LevelScoreState() {
    lettering.destroy();
    for (const char* name : MedalLabels)
        destroyElement(name);
    for (const char* name : {"LevelScoreBar", "LevelScoreBackground", "TextNameForResult", "TimerTextResult"})
        destroyElement(name);
    for (const char* name : {"LevelScoreOverlay", "LevelScoreBGOverlay", "OverlayForTimerResult"})
        destroyOverlay(name);
    // Ogre names a clone "<given name>/<original name>".
    for (int i = 2; i >= 0; --i) {
        // Clones go before the panel they were copied from; the second medal's image is
        // "LevelScoreMedal2Image/LevelScoreMedal1Image".
        const std::string name = i == 0 ? MedalImages[0] : std::string(MedalImages[i]) + "/" + MedalImages[0];
        destroyElement(name);
    }
    destroyOverlay("LevelScoreMedalsOverlay");
    gui->shutdown();
}

void LevelScoreState::enter(GameState* previous) {
    // Cleared first, as GameState requires, or the switch would repeat; this screen owns the play
    // screen it replaces and deletes it once the level is cleared.
    changeState = false;
    level->clear();
    delete previous;

    const FrameOrigin frame = centredFrame(FrameWidth, FrameHeight);
    Ogre::OverlayContainer* bar = panel("LevelScoreBar", "Levelscore", frame, 0, 0, FrameWidth, FrameHeight);
    Ogre::Overlay* scoreOverlay = overlay("LevelScoreOverlay");
    scoreOverlay->add2D(bar);
    scoreOverlay->show();
    lettering.caption(bar, FrameWidth / 2, 60, "Level Complete!", 60, ScoreText, true);
    lettering.caption(bar, 245, 135, "Your time:", 24, ScoreText);
    LayoutRect back{25, 525, 125, 575};
    LayoutRect onward{675, 525, 775, 575};
    lettering.button(bar, back, 100, 50, "Menu", 24);
    lettering.button(bar, onward, 100, 50, "Continue", 24);

    Ogre::Overlay* backgroundOverlay = overlay("LevelScoreBGOverlay", 50);
    backgroundOverlay->add2D(screenPanel("LevelScoreBackground", "LevelScoreBackground"));
    backgroundOverlay->show();

    auto* timePanel = static_cast<Ogre::OverlayContainer*>(
        Ogre::OverlayManager::getSingleton().createOverlayElement("Panel", "TimerTextResult"));
    // Its box is fitted below to 215 pixels high (MedalTop 400 less ResultTop 170 and the 15
    // margin), so the lines stay above the medals.
    Ogre::TextAreaOverlayElement* result =
        text("TextNameForResult", frame, ResultLeft, ResultTop, 800, 600, 24, "");
    timePanel->addChild(result);
    Ogre::Overlay* timeOverlay = overlay("OverlayForTimerResult");
    timeOverlay->add2D(timePanel);
    timeOverlay->show();

    // Order 202 puts the medals above the background overlay at 50.
    Ogre::Overlay* medalsOverlay = overlay("LevelScoreMedalsOverlay", 202);
    Ogre::OverlayContainer* first =
        panel(MedalImages[0], "", frame, MedalLefts[0], MedalTop, MedalWidth, MedalHeight);
    Ogre::OverlayElement* images[3] = {first, nullptr, nullptr};
    for (int i = 1; i < 3; ++i) {
        // Clones are placed by hand: the frame's corner plus their offsets, e.g. 369 across and
        // 400 down for the second medal.
        images[i] = first->clone(MedalImages[i]);
        images[i]->setPosition(frame.left + MedalLefts[i], frame.top + MedalTop);
        keepCentred(images[i], frame);
    }
    for (Ogre::OverlayElement* image : images)
        medalsOverlay->add2D(static_cast<Ogre::OverlayContainer*>(image));
    medalsOverlay->show();

    resultText = MedalTexts::finishTime(timer->hours, timer->minutes, timer->seconds);

    // Whole seconds of the finish: 1 h 2 min 3 s gives (60 + 2) x 60 + 3 = 3723.
    const int seconds = (timer->hours * 60 + timer->minutes) * 60 + timer->seconds;
    const Profile profile;
    const std::string key = Profile::keyForLevelPath(level->levelPath);
    ProfileRecord stored;
    profile.lookup(key, stored);
    const MedalGrades earned =
        earnedMedals(seconds, level->getDifficulty(), level->getMedalTime(), level->isGoldBirdFound());
    // The stored record is weighed against this finish's time and grades; only when update.write
    // is set is a record stored and a medal picture chosen.
    const ScoreUpdate update = decideScoreUpdate(stored, seconds, earned);
    // Which medal each place is for and what this finish earned of it, whether a picture shows there
    // (a medal that did not improve has none).
    medalLabels = MedalTexts::scoreLabels(earned, level->getDifficulty(), level->getMedalTime());
    for (int i = 0; i < 3; ++i) {
        Ogre::TextAreaOverlayElement* label = text(MedalLabels[i], MedalLefts[i] + MedalWidth / 2, LabelTop,
                                                   LabelWidth, LabelHeight, LabelTextHeight, "", ScoreText);
        label->setAlignment(Ogre::TextAreaOverlayElement::Center);
        fitCaption(label, medalLabels[i], LabelWidth, LabelHeight, LabelTextHeight);
        bar->addChild(label);
    }
    // Pictures are only chosen inside this branch, so a place shows a medal only when update.write
    // is set and that grade improved; every other place is hidden below.
    if (update.write) {
        // What the player earned is shown even when it cannot be saved, with the error below it.
        if (update.newRecord)
            resultText += "\nNew Record!";
        const bool improved[3] = {update.starImproved, update.timeImproved, update.birdImproved};
        const std::int16_t grades[3] = {update.record.starMedal, update.record.timeMedal,
                                        update.record.birdMedal};
        // The places run star, time, bird here, and MedalBases is indexed the same way; the new
        // grade is appended to the base to name the picture, so grade 2 gives the base followed by
        // "2".
        for (int i = 0; i < 3; ++i) {
            if (!improved[i])
                continue;
            medalMaterials[i] = MapList::MedalBases[i] + std::to_string(grades[i]);
            images[i]->setMaterialName(medalMaterials[i]);
        }
        std::string error;
        // On failure the message goes under the time and the error into the log; the medal
        // pictures already chosen still show.
        if (!profile.store(key, update.record, error)) {
            resultText += profile.wasBusy()   ? BusyProfileText
                          : profile.wasFull() ? FullProfileText
                                              : "\nError: Could not open profile file for writing. ";
            Ogre::LogManager::getSingleton().logMessage(error);
        }
    }
    // A medal without a picture of its own is not drawn at all.
    for (int i = 0; i < 3; ++i)
        if (medalMaterials[i].empty())
            images[i]->hide();
    // The text stands right of the frame's left edge; a long line (the error) wraps before the
    // frame's right edge, and the lines stay above the medals.
    fitCaption(result, resultText, FrameWidth - ResultLeft - ResultMargin,
               MedalTop - ResultTop - ResultMargin, 24);

    gui->init();
    if (level->getMusic())
        sound->playMusic(ScoreMusic, 1.0f);
    else
        sound->stopMusic();
}

// Returns an empty text both when nothing waits and when the write succeeds; only a failed write
// returns its error, and the records stay for a later call. The callers here ignore what it
// returns.
std::string LevelScoreState::writeWaitingRecords(int waitMilliseconds) {
    const Profile profile;
    if (!profile.hasUnwritten())
        return "";
    std::string error;
    if (profile.writeUnwritten(error, waitMilliseconds)) {
        Ogre::LogManager::getSingleton().logMessage("The records kept back are written to the profile \"" +
                                                    profile.getPath() + "\"");
        return "";
    }
    Ogre::LogManager::getSingleton().logMessage(error + " The records are kept for the next try.");
    return error;
}

void LevelScoreState::backToMenu() {
    writeWaitingRecords(Profile::DefaultLockWait);
    next = new MainMenuState();
    changeState = true;
}

void LevelScoreState::continueCampaign() {
    writeWaitingRecords(Profile::DefaultLockWait);
    // A next level that cannot be played leads to the menu, whose campaign page says why.
    if (level->loadNextCampaignLevel()) {
        auto* play = new PlayState();
        play->showLevelCard();
        next = play;
        changeState = true;
    } else {
        backToMenu();
    }
}

bool LevelScoreState::keyPressed(const OIS::KeyEvent& evt) {
    if (changeState)
        return true;  // a level is already on its way
    // Escape acts as Menu and Return as Continue, without the click sound or the stop of the music
    // that mousePressed adds.
    if (evt.key == OIS::KC_ESCAPE)
        backToMenu();
    else if (evt.key == OIS::KC_RETURN)
        continueCampaign();
    return true;
}

bool LevelScoreState::mouseMoved(const OIS::MouseEvent& evt) {
    // Relative moves only: the GUI keeps its own pointer position, which mousePressed reads back.
    gui->injectMouseMove(static_cast<float>(evt.state.X.rel), static_cast<float>(evt.state.Y.rel));
    return true;
}

bool LevelScoreState::mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID) {
    if (changeState)
        return true;
    // The GUI's pointer is turned into frame coordinates to test it against the buttons: with the
    // frame's corner at 100, 50, a click at 150, 600 becomes 50, 550 and hits Menu.
    const FrameOrigin frame = centredFrame(FrameWidth, FrameHeight);
    const float x = gui->getMouseX() - frame.left;
    const float y = gui->getMouseY() - frame.top;
    if (inArea(x, y, 25, 525, 125, 575)) {
        playSound("menu/monks/flip_1.wav");
        sound->stopMusic();
        backToMenu();
    } else if (inArea(x, y, 675, 525, 775, 575)) {
        playSound("menu/monks/flip_5.wav");
        sound->stopMusic();
        continueCampaign();
    }
    return true;
}
