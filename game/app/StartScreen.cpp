/*
 * Builds the start screen's overlay: a full-screen panel holding a centred title and an Escape
 * hint. It is made on the first enter and destroyed by name in the destructor. enter deletes the
 * screen it replaces, so this state takes ownership of the previous one.
 */
#include "game/app/StartScreen.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

namespace {
// Relative metrics: left 0.5 with centre alignment puts the caption's middle at the screen's
// middle; top and height are fractions of the screen.
Ogre::OverlayElement* makeText(const char* name, const char* caption, float top, float height,
                               const Ogre::ColourValue& colour) {
    auto* text = static_cast<Ogre::TextAreaOverlayElement*>(
        Ogre::OverlayManager::getSingleton().createOverlayElement("TextArea", name));
    text->setMetricsMode(Ogre::GMM_RELATIVE);
    text->setAlignment(Ogre::TextAreaOverlayElement::Center);
    text->setPosition(0.5f, top);
    text->setCharHeight(height);
    text->setFontName("KorvanthFont");
    text->setColour(colour);
    text->setCaption(caption);
    return text;
}
}  // namespace

StartScreen::~StartScreen() {
    // Nothing was built if enter never ran.
    if (!overlay)
        return;
    Ogre::OverlayManager& manager = Ogre::OverlayManager::getSingleton();
    // These names must match the ones enter gives the elements.
    manager.destroyOverlayElement("StartScreen/Title");
    manager.destroyOverlayElement("StartScreen/Hint");
    manager.destroyOverlayElement("StartScreen/Panel");
    manager.destroy(overlay);
}

void StartScreen::enter(GameState* previous) {
    changeState = false;
    delete previous;
    // A second enter reuses the overlay instead of creating elements under names already taken.
    if (overlay)
        return;

    Ogre::OverlayManager& manager = Ogre::OverlayManager::getSingleton();
    overlay = manager.create("StartScreen");
    auto* panel =
        static_cast<Ogre::OverlayContainer*>(manager.createOverlayElement("Panel", "StartScreen/Panel"));
    panel->setMetricsMode(Ogre::GMM_RELATIVE);
    panel->setPosition(0, 0);
    panel->setDimensions(1, 1);
    panel->addChild(
        makeText("StartScreen/Title", "Korvanth", 0.38f, 0.12f, Ogre::ColourValue(0.95f, 0.78f, 0.35f)));
    panel->addChild(makeText("StartScreen/Hint", "Press Escape to leave", 0.56f, 0.045f,
                             Ogre::ColourValue(0.75f, 0.75f, 0.8f)));
    overlay->add2D(panel);
    overlay->show();
}

bool StartScreen::keyPressed(const OIS::KeyEvent& evt) {
    if (evt.key == OIS::KC_ESCAPE)
        requestQuit();
    return true;
}
