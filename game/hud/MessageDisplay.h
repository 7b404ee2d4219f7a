#pragma once

#include <string>

namespace Ogre {
class Overlay;
class OverlayContainer;
class OverlayManager;
class TextAreaOverlayElement;
}  // namespace Ogre

// One line of message text (tutorial signs, portal hints, kill and corn counts). The play screen
// empties it every simulation step; whoever wants a message to stay sets it again every step.
// Placement, size and colour come from "config/messageconfig.txt" of the data folder.
// Created on first use, never deleted; every play screen builds the overlay again.
class MessageDisplay {
public:
    // Throws the configuration reader's message when the file or a key is missing.
    static MessageDisplay* instance();

    void createOverlay();
    void setText(std::string text);
    std::string getText() const;

    int getPositionX() const { return positionX; }
    int getPositionY() const { return positionY; }
    int getCharacterSize() const { return characterSize; }

private:
    MessageDisplay();

    Ogre::OverlayManager* overlayManager = nullptr;
    Ogre::OverlayContainer* messagePanel = nullptr;
    Ogre::Overlay* messageOverlay = nullptr;
    Ogre::TextAreaOverlayElement* messageText = nullptr;
    int positionX;
    int positionY;
    int characterSize;
    float red;
    float green;
    float blue;
};
