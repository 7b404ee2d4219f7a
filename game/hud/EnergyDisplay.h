#pragma once

#include "game/core/SavedState.h"

#include <vector>

namespace Ogre {
class Overlay;
class OverlayContainer;
class OverlayElement;
class OverlayManager;
class TextAreaOverlayElement;
}  // namespace Ogre

// What a save point keeps of the energy display.
struct EnergyDisplayState {
    int count = 0;
    int serial = 0;
};

// The player's energy (birds left to throw) as a row of blood-drop icons at the top left: one small
// icon per unit up to 9; from 10 on a single big drop with the count written on it. A negative
// count shows the big drop without a number and is changed by nothing.
// Built by the level loader, owned by the player from then on, torn down with destroy().
class EnergyDisplay : private SavedState<EnergyDisplayState> {
public:
    EnergyDisplay() = default;

    void init(int startCount);
    // kind 0: small icon in the slot; kind 1: the big icon.
    void addIcon(int kind, int slot);
    void increase();
    void decrease();
    bool isEmpty() const { return count == 0; }
    // Writes the count and shows the overlays; the player calls it every update.
    void updateCountText();
    void saveState();
    void restoreState();
    // Destroys every overlay element and every overlay of the program (the message and timer
    // overlays included: the next play screen builds them again).
    void destroy();

    int getCount() const { return count; }
    int getSerial() const { return serial; }
    const std::vector<Ogre::OverlayContainer*>& getIcons() const { return icons; }
    Ogre::Overlay* getIconOverlay() const { return iconOverlay; }
    Ogre::Overlay* getCountOverlay() const { return countOverlay; }
    Ogre::TextAreaOverlayElement* getCountText() const { return countText; }

private:
    void removeIcon(Ogre::OverlayContainer* icon);
    void removeAllIcons();
    void buildIcons();

    Ogre::Overlay* iconOverlay = nullptr;
    Ogre::OverlayManager* overlayManager = nullptr;
    Ogre::OverlayContainer* countPanel = nullptr;
    Ogre::Overlay* countOverlay = nullptr;
    Ogre::OverlayElement* lastIcon = nullptr;
    Ogre::TextAreaOverlayElement* countText = nullptr;
    std::vector<Ogre::OverlayContainer*> icons;
};
