/*
 * Builds the card from the header's name and description: a panel centred on the screen, with a
 * centred title and a wrapped description as its children, in an overlay of its own. An empty card
 * builds nothing and leaves overlay null, which tells the destructor there is nothing to remove;
 * otherwise the destructor destroys the elements and the overlay by their fixed names.
 */
#include "game/screens/LevelCard.h"

#include "game/core/profile/MapList.h"
#include "game/screens/ScreenOverlays.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

using namespace ScreenOverlays;

namespace {
const char* const Names[] = {"LevelCardTitle", "LevelCardText", "LevelCardPanel"};
const int Margin = 36;
const float CardTitleHeight = 34;
const float TextHeight = 22;
}  // namespace

LevelCard::LevelCard(const LevelHeader& header) {
    MapInfo info;
    MapList::describeLevel(header, info, "", 0);
    title = info.levelName;
    description = info.description;
    // Trailing newlines go so they take no line when the text is fitted, and a description of
    // newlines only counts as empty.
    while (!description.empty() && description.back() == '\n')
        description.pop_back();
    if (isEmpty())
        return;
    const FrameOrigin frame = centredFrame(Width, Height);
    Ogre::OverlayContainer* card = panel(Names[2], "Pause", frame, 0, 0, Width, Height);
    // The texts are the panel's children, placed from its corner.
    Ogre::TextAreaOverlayElement* name = text(Names[0], Width / 2, TitleTop, Width - 2 * Margin, 50,
                                              CardTitleHeight, title, Ogre::ColourValue(0.25f, 0.12f, 0.05f));
    name->setAlignment(Ogre::TextAreaOverlayElement::Center);
    fitCaption(name, title, Width - 2 * Margin, CardTitleHeight, CardTitleHeight);
    Ogre::TextAreaOverlayElement* lines =
        text(Names[1], Margin, TextTop, Width - 2 * Margin, Height - TextTop - Margin, TextHeight, "");
    // The description gets 488 x 178 pixels: the card's width less both margins, and its height
    // from TextTop down to the bottom margin (300 - 86 - 36).
    fitCaption(lines, description, Width - 2 * Margin, Height - TextTop - Margin, TextHeight);
    card->addChild(name);
    card->addChild(lines);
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
