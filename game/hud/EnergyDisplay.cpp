/*
 * Keeps the energy icons in step with the count: init() builds two overlays and the icons for the
 * start count, increase() and decrease() add, remove or swap icons at each step, and
 * updateCountText() writes the number. A SavedState holds the count and icon serial;
 * restoreState() throws the live icons away and rebuilds them from the kept count. destroy() takes
 * down every overlay the manager holds.
 */
#include "game/hud/EnergyDisplay.h"

#include "game/hud/OverlayNames.h"
#include "game/scene/SceneNames.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

namespace {
// Most small icons shown; from one above it a single big icon stands for the count.
const int SmallIcons = 9;
}

void EnergyDisplay::init(int startCount) {
    serial = 0;
    count = startCount;
    overlayManager = Ogre::OverlayManager::getSingletonPtr();
    iconOverlay = overlayManager->create(OverlayNames::freeOverlayName("EnergyOverlay"));
    countOverlay = overlayManager->create(OverlayNames::freeOverlayName("TextOverlayName"));
    buildIcons();
    // The first save point is the start count.
    keep();

    countPanel = static_cast<Ogre::OverlayContainer*>(
        overlayManager->createOverlayElement("Panel", OverlayNames::freeElementName("TextName")));
    countPanel->setMetricsMode(Ogre::GMM_PIXELS);
    countPanel->setPosition(20, 22);
    countPanel->setDimensions(40, 40);
    countText = static_cast<Ogre::TextAreaOverlayElement*>(
        overlayManager->createOverlayElement("TextArea", OverlayNames::freeElementName("TextAreaName")));
    countText->setMetricsMode(Ogre::GMM_PIXELS);
    countText->setPosition(31, 45);
    countText->setDimensions(30, 30);
    countText->setCharHeight(28);
    countText->setFontName("KorvanthFont");
    countOverlay->add2D(countPanel);
    countOverlay->setZOrder(20);
    countPanel->addChild(countText);
}

void EnergyDisplay::addIcon(int kind, int slot) {
    // Icon names come from a counter that never goes back, so an icon rebuilt after a restore
    // never meets the name of one Ogre still holds.
    auto* icon = static_cast<Ogre::OverlayContainer*>(overlayManager->createOverlayElement(
        "Panel", OverlayNames::freeElementName(SceneNames::next(SceneNames::Kind::EnergyIcon))));
    icon->setMetricsMode(Ogre::GMM_PIXELS);
    if (kind == 0) {
        // Small icons step 24 px right and alternate height: slot 3 sits at (92, 40), slot 4 at
        // (116, 20).
        icon->setPosition(20.0f + 24.0f * slot, slot % 2 == 0 ? 20.0f : 40.0f);
        icon->setDimensions(40, 40);
    } else {
        icon->setPosition(2, 0);
        icon->setDimensions(120, 120);
    }
    icon->setMaterialName("blood_small");
    icons.push_back(icon);
    lastIcon = icon;
    iconOverlay->add2D(icon);
    iconOverlay->setZOrder(20);
    ++serial;
}

void EnergyDisplay::removeIcon(Ogre::OverlayContainer* icon) {
    iconOverlay->remove2D(icon);
    overlayManager->destroyOverlayElement(icon);
}

void EnergyDisplay::removeAllIcons() {
    for (Ogre::OverlayContainer* icon : icons)
        removeIcon(icon);
    icons.clear();
}

void EnergyDisplay::buildIcons() {
    // A negative count or one above 9 shows only the big icon.
    if (count > SmallIcons || count < 0) {
        addIcon(1, 0);
    } else {
        for (int slot = 0; slot < count; ++slot)
            addIcon(0, slot);
    }
}

void EnergyDisplay::increase() {
    if (count < 0)
        return;
    if (count > SmallIcons) {
        ++count;
    } else if (count == SmallIcons) {
        // Going from 9 to 10 swaps the nine small icons for the big one; above that only the count
        // changes.
        removeAllIcons();
        addIcon(1, 0);
        count = SmallIcons + 1;
    } else {
        addIcon(0, count);
        ++count;
    }
    kept().serial = serial;
}

void EnergyDisplay::decrease() {
    if (count <= 0)
        return;
    --count;
    // Going from 10 to 9 rebuilds the nine small icons; from 11 to 10 the big icon stays.
    if (count == SmallIcons) {
        removeAllIcons();
        for (int slot = 0; slot < SmallIcons; ++slot)
            addIcon(0, slot);
    } else if (count < SmallIcons) {
        removeIcon(icons.back());
        icons.pop_back();
    }
}

void EnergyDisplay::updateCountText() {
    countText->setCaption(std::to_string(count));
    // The number shows only for 10 and more, when the big icon is up.
    if (count < 10)
        countOverlay->hide();
    else
        countOverlay->show();
    iconOverlay->show();
}

void EnergyDisplay::saveState() {
    keep();
}

void EnergyDisplay::restoreState() {
    // Icons go before the kept count comes back and are rebuilt for it; keep() runs again because
    // buildIcons() advanced the serial.
    removeAllIcons();
    restoreKept();
    buildIcons();
    keep();
}

void EnergyDisplay::destroy() {
    if (!overlayManager)
        return;
    overlayManager->destroyAllOverlayElements(false);
    overlayManager->destroyAll();
    icons.clear();
    iconOverlay = countOverlay = nullptr;
    countPanel = nullptr;
    countText = nullptr;
    lastIcon = nullptr;
}
