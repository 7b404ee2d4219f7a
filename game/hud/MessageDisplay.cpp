#include "game/hud/MessageDisplay.h"

#include "game/core/ConfigReader.h"
#include "game/core/GamePaths.h"
#include "game/hud/OverlayNames.h"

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

void MessageDisplay::createOverlay() {
    overlayManager = Ogre::OverlayManager::getSingletonPtr();
    messageOverlay = overlayManager->create(OverlayNames::freeOverlayName("MessageOverlay"));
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
}

void MessageDisplay::setText(std::string text) {
    messageText->setCaption(text);
}

std::string MessageDisplay::getText() const {
    return messageText ? std::string(messageText->getCaption()) : std::string();
}
