/*
 * Keeps the play time as a running total of seconds and shows it in a text area of its own overlay
 * in the top right corner. update adds to the total and rewrites the caption. Before createOverlay
 * it still counts, but shows nothing.
 */
#include "game/hud/TimerDisplay.h"

#include "game/hud/OverlayNames.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

TimerDisplay* TimerDisplay::instance() {
    static TimerDisplay* display = new TimerDisplay();
    return display;
}

void TimerDisplay::createOverlay() {
    overlayManager = Ogre::OverlayManager::getSingletonPtr();
    timerOverlay = overlayManager->create(OverlayNames::freeOverlayName("OverlayForTimer"));
    timerPanel = static_cast<Ogre::OverlayContainer*>(
        overlayManager->createOverlayElement("Panel", OverlayNames::freeElementName("TimerText")));
    // The panel sits against the right edge of the screen, so the text's x of -176 reaches
    // leftward from that edge.
    timerPanel->setHorizontalAlignment(Ogre::GHA_RIGHT);
    timerText = static_cast<Ogre::TextAreaOverlayElement*>(
        overlayManager->createOverlayElement("TextArea", OverlayNames::freeElementName("TextNameTimer")));
    timerText->setMetricsMode(Ogre::GMM_PIXELS);
    // 176 pixels in from the right edge: "00:00:00" in the game font is about 150 pixels wide.
    timerText->setPosition(-176, 16);
    timerText->setDimensions(30, 30);
    timerText->setCharHeight(32);
    timerText->setFontName("KorvanthFont");
    timerOverlay->add2D(timerPanel);
    timerOverlay->setZOrder(20);
    timerPanel->addChild(timerText);
    timerOverlay->show();
}

std::string TimerDisplay::caption(int h, int m, int s) {
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return two(h) + ":" + two(m) + ":" + two(s);
}

void TimerDisplay::update(float dt) {
    elapsed += dt;
    const int total = static_cast<int>(elapsed);
    // The time is split from the whole seconds. For example, 3725.4 gives a total of 3725, which
    // is 5 seconds, 2 minutes (62 % 60) and 1 hour, shown as 01:02:05.
    seconds = total % 60;
    minutes = (total / 60) % 60;
    hours = total / 3600;
    if (timerText)
        timerText->setCaption(caption(hours, minutes, seconds));
}

std::string TimerDisplay::getCaption() const {
    return timerText ? std::string(timerText->getCaption()) : std::string();
}
