#pragma once

#include <functional>
#include <string>

namespace Ogre {
class Overlay;
class OverlayContainer;
class OverlayManager;
class TextAreaOverlayElement;
}  // namespace Ogre

// The message text of the HUD (tutorial signs, portal hints, kill and corn counts, the golden bird).
// The play screen empties it every simulation step (but for a message shown for a while); whoever
// wants a message to stay sets it again every step. It is drawn under the menu screens' overlays. A
// message wraps between words and shrinks, as the menu pages' texts do, to fit the window right of
// and below its place, with a margin as wide as the one on its left; it is fitted again when the
// window changes size.
// Placement, size and colour come from "config/messageconfig.txt" of the data folder.
// Created on first use, never deleted; every play screen builds the overlay again.
class MessageDisplay {
public:
    // Throws the configuration reader's message when the file or a key is missing.
    static MessageDisplay* instance();

    // Wraps and shrinks a caption to fit a box, as the menu pages' texts are fitted: the screen that
    // shows the message hands its own (ScreenOverlays::fitCaption), as the HUD sits below the screens.
    using CaptionFit = std::function<void(Ogre::TextAreaOverlayElement* area, const std::string& caption,
                                          float width, float height, float charHeight)>;
    void createOverlay(CaptionFit fit);
    void setText(std::string text);
    // A message shown now and kept for `seconds` of steps; another such message replaces it, and the
    // messages set every step (a sign's text) show over it while they are set.
    void showFor(const std::string& text, float seconds);
    // The start of a simulation step of dt seconds: the kept message while it lasts, else none.
    void startStep(float dt);
    // The message as it was set (the caption shows it wrapped).
    std::string getText() const;
    Ogre::TextAreaOverlayElement* getTextArea() const { return messageText; }

    int getPositionX() const { return positionX; }
    int getPositionY() const { return positionY; }
    int getCharacterSize() const { return characterSize; }

private:
    MessageDisplay();

    Ogre::OverlayManager* overlayManager = nullptr;
    Ogre::OverlayContainer* messagePanel = nullptr;
    Ogre::Overlay* messageOverlay = nullptr;
    Ogre::TextAreaOverlayElement* messageText = nullptr;
    CaptionFit fitCaption;
    int positionX;
    int positionY;
    int characterSize;
    float red;
    float green;
    float blue;
    std::string text;
    std::string keptText;
    float keptSeconds = 0;
    // The last fitting: the message, the viewport size it was fitted for, and the caption it gave.
    std::string fittedText;
    int fittedWidth = 0;
    int fittedHeight = 0;
    std::string fittedCaption;
};
