/*
 * Shows one HUD message in an Ogre text area, whose placement, size and colour are read from its
 * config at first use. createOverlay builds a fresh overlay each time it runs and stores the
 * fitting callback. showFor and startStep keep a timed message, while setText puts any message on
 * screen. The last fitting is cached by text and viewport size, so a message set again every step
 * is fitted only once until it or the window changes. createOverlay must run before setText gets a
 * non-empty message, because both the text area and the callback come from it.
 */
#include "game/hud/MessageDisplay.h"

#include "game/core/ConfigReader.h"
#include "common/GamePaths.h"
#include "game/hud/OverlayNames.h"
#include "game/scene/SceneContext.h"

#include <OgreViewport.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

MessageDisplay* MessageDisplay::instance() {
    static MessageDisplay* display = new MessageDisplay();
    return display;
}

MessageDisplay::MessageDisplay() {
    ConfigReader config(GamePaths::data("config/messageconfig.txt"));
    positionX = config.getInt("PositionX");
    positionY = config.getInt("PositionY");
    characterSize = config.getInt("CharachterSize");
    red = config.getFloat("RedColour");
    green = config.getFloat("GreenColour");
    blue = config.getFloat("BlueColour");
}

void MessageDisplay::createOverlay(CaptionFit fit) {
    fitCaption = std::move(fit);
    overlayManager = Ogre::OverlayManager::getSingletonPtr();
    messageOverlay = overlayManager->create(OverlayNames::freeOverlayName("MessageOverlay"));
    // With the rest of the HUD, below the pause menu that opens over the level.
    messageOverlay->setZOrder(20);
    messagePanel = static_cast<Ogre::OverlayContainer*>(
        overlayManager->createOverlayElement("Panel", OverlayNames::freeElementName("MessageText")));
    messagePanel->setMetricsMode(Ogre::GMM_PIXELS);
    messagePanel->setPosition(positionX, positionY);
    messagePanel->setDimensions(50, 400);
    messageText = static_cast<Ogre::TextAreaOverlayElement*>(
        overlayManager->createOverlayElement("TextArea", OverlayNames::freeElementName("Message")));
    messageText->setMetricsMode(Ogre::GMM_PIXELS);
    messageText->setPosition(positionX, positionY);
    messageText->setDimensions(50, 400);
    messageText->setCharHeight(characterSize);
    messageText->setColour(Ogre::ColourValue(red, green, blue, 1));
    messageText->setFontName("KorvanthFont");
    messageOverlay->add2D(messagePanel);
    messagePanel->addChild(messageText);
    messageOverlay->show();
    // The cache is emptied along with the old overlay, because the caption it holds was fitted in
    // the old text area; the next non-empty message is fitted afresh in the new one.
    text.clear();
    keptText.clear();
    keptSeconds = 0;
    fittedText.clear();
}

void MessageDisplay::showFor(const std::string& message, float seconds) {
    keptText = message;
    keptSeconds = seconds;
    setText(message);
}

void MessageDisplay::startStep(float dt) {
    keptSeconds -= dt;
    // keptSeconds only falls. For example, showFor(msg, 3) followed by steps of 1 second keeps msg
    // through the first two steps and clears it at the third, when 3 - 3 = 0 is not above zero.
    setText(keptSeconds > 0 ? keptText : std::string());
}

void MessageDisplay::setText(std::string message) {
    text = std::move(message);
    if (text.empty()) {
        messageText->setCaption("");
        return;
    }
    // Every step sets the message again: it is fitted only when it or the window changed.
    const Ogre::Viewport* viewport = SceneContext::instance()->getViewport();
    const int width = viewport->getActualWidth();
    const int height = viewport->getActualHeight();
    if (text == fittedText && width == fittedWidth && height == fittedHeight) {
        messageText->setCaption(fittedCaption);
        return;
    }
    // The text starts at twice the configured place (the panel's offset plus its own).
    const int left = 2 * positionX;
    const int top = 2 * positionY;
    // For example, positionX 10 and positionY 20 in an 800 by 600 window give left 20 and top 40.
    // The box is then 800 - 40 = 760 wide, a margin of 20 on each side, and 600 - 40 - 20 = 540
    // high.
    fitCaption(messageText, text, static_cast<float>(width - 2 * left),
               static_cast<float>(height - top - left), static_cast<float>(characterSize));
    fittedText = text;
    fittedWidth = width;
    fittedHeight = height;
    fittedCaption = messageText->getCaption().asUTF8();
}

std::string MessageDisplay::getText() const {
    // This is empty until createOverlay has made the text area, whatever setText or showFor stored
    // before.
    return messageText ? text : std::string();
}
