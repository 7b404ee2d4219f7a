/*
 * Runs the options screen: enter builds its overlays once and lights each on/off box from the
 * level's current settings, mouseMoved shows the back-button highlight while the cursor is over
 * it, and mousePressed toggles a setting or leaves. All hit tests use coordinates relative to an
 * 800 by 600 frame centred on the screen, so the box and button numbers here must agree with the
 * positions the panels are created at. Leaving only sets next and changeState, and the destructor
 * removes each element and overlay by the names used to create them.
 */
#include "game/screens/OptionsState.h"

#include "game/gui/GuiSystem.h"
#include "game/hud/LayoutConfig.h"
#include "game/level/Level.h"
#include "game/sound/SoundManager.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

using namespace ScreenOverlays;

namespace {
// Left edge of each box in frame coordinates; a box is 70 wide, so clicks count strictly between
// 460 and 530.
const int BoxLeft = 460;
// Drawn tops of the three boxes, in the order shadows, music, sound, matching the indices of
// onBoxes.
const int BoxTops[3] = {145, 210, 275};
// Click rows of the boxes: they meet, so the whole column between 145 and 316 is covered.
const int RowTops[3] = {145, 202, 259};
// The tests are strict, so a point exactly on a shared edge, such as a y of 202, falls in neither
// row.
const int RowBottoms[3] = {202, 259, 316};
// Element names for the lit and unlit box of each setting; the destructor removes them by these
// same names.
const char* const OnNames[3] = {"OptionsOn", "OptionsOn2", "OptionsOn3"};
const char* const OffNames[3] = {"OptionsOff", "OptionsOff2", "OptionsOff3"};

// Back button area in frame coordinates, 277 to 385 across and 434 to 478 down, matching the 108
// by 44 button face placed at 277, 434 in enter.
bool onBack(float mx, float my) {
    return 277 < mx && mx < 385 && 434 < my && my < 478;
}

// Music and sound are lit and toggled only while the sound manager reports a device.
bool canSound() {
    return SoundManager::instance()->hasDevice();
}
}  // namespace

// Only the singletons are cached here; no overlays exist until the first enter.
OptionsState::OptionsState() : level(Level::instance()), gui(GuiSystem::instance()) {
    prepareMenuSounds();
}

// Removes by name everything enter creates: the lettering, the six boxes, the panels and text,
// then the six overlays.
OptionsState::~OptionsState() {
    lettering.destroy();
    for (int i = 0; i < 3; ++i) {
        destroyElement(OnNames[i]);
        destroyElement(OffNames[i]);
    }
    for (const char* name :
         {"OptionsBar", "OptionsBackground", "OptionsGoBackMouseOver", "Optionsmessage", "Optionstext"})
        destroyElement(name);
    for (const char* name : {"OptionsOverlay", "OptionsBGOverlay", "OptionsGoBackMouseOverOverlay",
                             "OptionsOnOverlay", "OptionsOffOverlay", "OverlayOptionstext"})
        destroyOverlay(name);
}

// False until enter has built the boxes, since onBoxes starts null; box is 0 for shadows, 1 for
// music, 2 for sound, with no range check.
bool OptionsState::isBoxOn(int box) const {
    return onBoxes[box] && onBoxes[box]->isVisible();
}

// returnScreen is updated on every entry, but the overlays are built only on the first, because
// backOverlay stays set afterwards.
void OptionsState::enter(GameState* previous) {
    changeState = false;
    returnScreen = previous;
    if (backOverlay)
        return;  // the overlays exist already
    const FrameOrigin frame = centredFrame(FrameWidth, FrameHeight);

    Ogre::OverlayContainer* bar = panel("OptionsBar", "OptionsMenu", frame, 0, 0, FrameWidth, FrameHeight);
    // Z orders: background 630 under the bar 640, unlit boxes 645, and lit boxes, back highlight
    // and labels 650, so a visible lit box covers its unlit one.
    Ogre::Overlay* barOverlay = overlay("OptionsOverlay", 640);
    barOverlay->add2D(bar);
    barOverlay->show();
    LayoutRect backFace;
    backFace.left = 277;
    backFace.top = 434;
    lettering.button(bar, backFace, 108, 44, "Back");
    lettering.caption(bar, FrameWidth / 2, 50, "Options", 56, TitleText, true);

    Ogre::Overlay* background = overlay("OptionsBGOverlay", 630);
    background->add2D(screenPanel("OptionsBackground", "OptionsBackground"));
    background->show();

    backOverlay = overlay("OptionsGoBackMouseOverOverlay", 650);
    backOverlay->add2D(
        panel("OptionsGoBackMouseOver", "OptionsBackButtonMouseOver", frame, 273, 425, 119, 64));
    backOverlay->hide();

    Ogre::Overlay* onOverlay = overlay("OptionsOnOverlay", 650);
    Ogre::Overlay* offOverlay = overlay("OptionsOffOverlay", 645);
    // Without a sound device, music and sound start unlit even when the level has them enabled.
    const bool on[3] = {level->getShadows(), level->getMusic() && canSound(),
                        level->getSound() && canSound()};
    for (int i = 0; i < 3; ++i) {
        Ogre::OverlayContainer* onBox = panel(OnNames[i], "OptionsBoxOn", frame, BoxLeft, BoxTops[i], 70, 57);
        // Hidden rather than left out, so mousePressed can show it later through onBoxes.
        if (!on[i])
            onBox->hide();
        onOverlay->add2D(onBox);
        onBoxes[i] = onBox;
        offOverlay->add2D(panel(OffNames[i], "OptionsBoxOff", frame, BoxLeft, BoxTops[i], 70, 57));
    }
    onOverlay->show();
    offOverlay->show();

    auto* holder = static_cast<Ogre::OverlayContainer*>(
        Ogre::OverlayManager::getSingleton().createOverlayElement("Panel", "Optionstext"));
    // One text element holds all three labels, separated by blank lines to sit beside the rows.
    holder->addChild(text("Optionsmessage", frame, 285, 160, 800, 600, 30, "Shadows\n\nMusic\n\nSound"));
    Ogre::Overlay* textOverlay = overlay("OverlayOptionstext", 650);
    textOverlay->add2D(holder);
    textOverlay->show();
}

bool OptionsState::keyPressed(const OIS::KeyEvent& evt) {
    if (evt.key == OIS::KC_ESCAPE) {
        next = returnScreen;
        changeState = true;
    }
    return true;
}

// The GUI turns relative motion into an absolute cursor, which is then shifted into frame
// coordinates for the hit test.
bool OptionsState::mouseMoved(const OIS::MouseEvent& evt) {
    gui->injectMouseMove(static_cast<float>(evt.state.X.rel), static_cast<float>(evt.state.Y.rel));
    const FrameOrigin frame = centredFrame(FrameWidth, FrameHeight);
    if (onBack(gui->getMouseX() - frame.left, gui->getMouseY() - frame.top))
        backOverlay->show();
    else
        backOverlay->hide();
    return true;
}

bool OptionsState::mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID) {
    const FrameOrigin frame = centredFrame(FrameWidth, FrameHeight);
    const float mx = gui->getMouseX() - frame.left;
    const float my = gui->getMouseY() - frame.top;
    // Example: a click at frame point 500, 230 lies in the box column and in row 1, so it toggles
    // music.
    if (BoxLeft < mx && mx < BoxLeft + 70) {
        for (int i = 0; i < 3; ++i) {
            if (!(RowTops[i] < my && my < RowBottoms[i]))
                continue;
            // Without a sound device music and sound stay off, and the player's choice stays kept.
            if (i > 0 && !canSound())
                return true;
            // The current value comes from the level, not from the box, and the box is then
            // flipped to match the new value.
            const bool wasOn = i == 0 ? level->getShadows() : i == 1 ? level->getMusic() : level->getSound();
            playSound(wasOn ? "menu/xylophone/fxm_1.wav" : "menu/xylophone/fxm_5.wav");
            if (wasOn)
                onBoxes[i]->hide();
            else
                onBoxes[i]->show();
            if (i == 0)
                level->setShadows(!wasOn);
            else if (i == 1)
                level->setMusic(!wasOn);
            else
                level->setSound(!wasOn);
            level->keepOptions();
            // Returning here keeps a box click from also being tested against the back button.
            return true;
        }
    }
    // The screen named in returnScreen is entered next, and the pause screen deletes this one in
    // its enter.
    if (onBack(mx, my)) {
        playSound("menu/monks/flip_1.wav");
        next = returnScreen;
        changeState = true;
    }
    return true;
}
