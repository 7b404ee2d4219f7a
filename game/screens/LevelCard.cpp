#include "game/screens/LevelCard.h"

#include "game/core/profile/MapList.h"
#include "game/core/profile/MedalTexts.h"
#include "game/screens/ScreenOverlays.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

using namespace ScreenOverlays;

namespace {
const char* const Names[] = {"LevelCardTitle", "LevelCardText", "LevelCardTarget", "LevelCardPanel"};
const int Margin = 36;
const float CardTitleHeight = 34;
const float TextHeight = 22;
const Ogre::ColourValue Ink(0.25f, 0.12f, 0.05f);
// The time medal's target, on the card's last line.
const float TargetHeight = 20;
}  // namespace

LevelCard::LevelCard(const LevelHeader& header) {
    MapInfo info;
    MapList::describeLevel(header, info, "", 0);
    title = info.levelName;
    description = info.description;
    target = MedalTexts::cardTarget(info.medalTime);
    while (!description.empty() && description.back() == '\n')
        description.pop_back();
    if (isEmpty())
        return;
    const FrameOrigin frame = centredFrame(Width, Height);
    Ogre::OverlayContainer* card = panel(Names[3], "Pause", frame, 0, 0, Width, Height);
    // The texts are the panel's children, placed from its corner.
    Ogre::TextAreaOverlayElement* name =
        text(Names[0], Width / 2, TitleTop, Width - 2 * Margin, 50, CardTitleHeight, title, Ink);
    name->setAlignment(Ogre::TextAreaOverlayElement::Center);
    fitCaption(name, title, Width - 2 * Margin, CardTitleHeight, CardTitleHeight);
    const int targetTop = Height - Margin - static_cast<int>(TargetHeight);
    const int textHeight = targetTop - TextTop - static_cast<int>(TargetHeight) / 2;
    Ogre::TextAreaOverlayElement* lines =
        text(Names[1], Margin, TextTop, Width - 2 * Margin, textHeight, TextHeight, "");
    fitCaption(lines, description, Width - 2 * Margin, textHeight, TextHeight);
    Ogre::TextAreaOverlayElement* targetLine =
        text(Names[2], Width / 2, targetTop, Width - 2 * Margin, TargetHeight, TargetHeight, "", Ink);
    targetLine->setAlignment(Ogre::TextAreaOverlayElement::Center);
    fitCaption(targetLine, target, Width - 2 * Margin, TargetHeight, TargetHeight);
    card->addChild(name);
    card->addChild(lines);
    card->addChild(targetLine);
    // Over the HUD (20), under the pause menu (Ogre's default, 100).
    overlay = ScreenOverlays::overlay("LevelCardOverlay", 50);
    overlay->add2D(card);
    overlay->show();
}

LevelCard::~LevelCard() {
    if (!overlay)
        return;
    for (const char* name : Names)
        destroyElement(name);
    destroyOverlay("LevelCardOverlay");
}
