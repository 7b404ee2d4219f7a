/*
 * Tests the HUD's overlay displays against a real Ogre harness: how the energy display lays out
 * its icons, collapses them into one big drop and saves and restores its count, how the timer
 * formats elapsed seconds, and where the message display puts its text, which font it uses and how
 * it wraps long messages. Every test starts and ends with every overlay element and overlay
 * destroyed, so names made by one test never meet those of the next. The fixture's own display is
 * set up by each test through init; a test that needs several fresh displays builds and destroys
 * its own.
 */
#include "game/hud/EnergyDisplay.h"
#include "game/hud/MessageDisplay.h"
#include "game/hud/TimerDisplay.h"
#include "game/scene/SceneContext.h"
#include "game/screens/ScreenOverlays.h"
#include "tests/support/OgreTestHarness.h"

#include <OgreViewport.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

class Hud : public ::testing::Test {
protected:
    // The harness is reached first so that Ogre and its overlay manager exist before anything is
    // cleared or created.
    void SetUp() override {
        korvtest::OgreTestHarness::instance();
        clearOverlays();
    }
    void TearDown() override { clearOverlays(); }
    // Removes every element and every overlay, whichever display made them, so a display left
    // behind by another fixture cannot clash by name.
    static void clearOverlays() {
        Ogre::OverlayManager::getSingleton().destroyAllOverlayElements();
        Ogre::OverlayManager::getSingleton().destroyAll();
    }

    // (left, top, width) of each icon shown.
    std::vector<std::array<float, 3>> icons() const {
        // Collects the icons in the order the display keeps them, so a test can compare the whole
        // layout in one expectation.
        std::vector<std::array<float, 3>> out;
        for (Ogre::OverlayContainer* icon : display.getIcons())
            out.push_back({icon->getLeft(), icon->getTop(), icon->getWidth()});
        return out;
    }
    // The count text is refreshed first, because the visibility read here is whatever the last
    // updateCountText call left.
    bool countShown() {
        display.updateCountText();
        return display.getCountOverlay()->isVisible();
    }

    EnergyDisplay display;
};

// With three drops each small icon is 40 wide and steps 24 to the right, its top alternating 20,
// 40, 20; below ten no number is shown.
TEST_F(Hud, SmallIconsZigZagAlongTheTopLeft) {
    display.init(3);
    using Icon = std::array<float, 3>;
    EXPECT_EQ(icons(), (std::vector<Icon>{{20, 20, 40}, {44, 40, 40}, {68, 20, 40}}));
    EXPECT_FALSE(countShown());
    EXPECT_TRUE(display.getIconOverlay()->isVisible());
    EXPECT_EQ(display.getIcons()[0]->getMaterialName(), "blood_small");
}

TEST_F(Hud, EnergyIconsFollowIncreaseAndDecrease) {
    struct Case {
        int start;
        int increases;
        int decreases;
        int count;
        size_t icons;
        bool big;
        bool countText;
    };
    const Case cases[] = {
        {9, 1, 0, 10, 1, true, true},    // ten collapses into one big drop with a number
        {10, 0, 1, 9, 9, false, false},  // back to nine small ones
        {0, 0, 1, 0, 0, false, false},   // nothing to take away
        {12, 3, 0, 15, 1, true, true},   // keeps counting above ten
        {-2, 2, 2, -2, 1, true, false},  // a negative count shows the big drop and never changes
        {4, 2, 3, 3, 3, false, false},
    };
    // Each case uses its own display, destroyed at the end, so no case sees icons or a count left
    // by another.
    for (const Case& c : cases) {
        EnergyDisplay d;
        d.init(c.start);
        for (int i = 0; i < c.increases; ++i)
            d.increase();
        for (int i = 0; i < c.decreases; ++i)
            d.decrease();
        d.updateCountText();
        EXPECT_EQ(d.getCount(), c.count) << c.start;
        ASSERT_EQ(d.getIcons().size(), c.icons) << c.start;
        if (c.icons)
            EXPECT_EQ(d.getIcons()[0]->getWidth() == 120, c.big) << c.start;
        EXPECT_EQ(d.getCountOverlay()->isVisible(), c.countText) << c.start;
        if (c.countText)
            EXPECT_EQ(d.getCountText()->getCaption(), std::to_string(c.count));
        // Only an exact zero is empty: the case starting at -2 keeps one big icon and is not
        // empty.
        EXPECT_EQ(d.isEmpty(), c.count == 0);
        d.destroy();
    }
}

// Nine plus one reaches ten, which replaces the small icons with a single 120-high icon at (2, 0)
// and shows the number.
TEST_F(Hud, BigIconSitsInTheCorner) {
    display.init(9);
    display.increase();
    ASSERT_EQ(display.getIcons().size(), 1u);
    EXPECT_EQ(display.getIcons()[0]->getLeft(), 2);
    EXPECT_EQ(display.getIcons()[0]->getTop(), 0);
    EXPECT_EQ(display.getIcons()[0]->getHeight(), 120);
    EXPECT_TRUE(countShown());
}

// Saved at 2, the count goes 3, 4, 3; restoring must bring back both the count 2 and exactly two
// icons, not just the number.
TEST_F(Hud, RestoreBringsBackTheSavedCountAndItsIcons) {
    display.init(2);
    display.saveState();
    display.increase();
    display.increase();
    display.decrease();
    display.restoreState();
    EXPECT_EQ(display.getCount(), 2);
    EXPECT_EQ(display.getIcons().size(), 2u);
    display.init(0);  // a second display's names never collide with the first one's
    display.destroy();
}

// The timer is a shared instance, so it is reset before every case and each caption comes from one
// update starting at zero. Seconds are cut, not rounded: 59.9 gives 00:00:59; 3725.4 is 1 h 2 min
// 5 s; 360000 s is 100 h, and the hours field widens past two digits.
TEST_F(Hud, TimerCaptionsCountHoursMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* caption;
    };
    const Case cases[] = {{0, "00:00:00"}, {59.9f, "00:00:59"}, {3725.4f, "01:02:05"}, {360000, "100:00:00"}};
    TimerDisplay* timer = TimerDisplay::instance();
    timer->createOverlay();
    for (const Case& c : cases) {
        timer->reset();
        timer->update(c.seconds);
        EXPECT_EQ(timer->getCaption(), c.caption);
    }
    timer->reset();
    EXPECT_EQ(timer->elapsed, 0.0f);
}

// The text element is found by its name, Message, and compared with the display's configured x
// position, font and character height; its overlay must already be visible.
TEST_F(Hud, MessagesUseTheConfiguredPlaceAndFont) {
    MessageDisplay* message = MessageDisplay::instance();
    message->createOverlay(ScreenOverlays::fitCaption);
    message->setText("hello");
    EXPECT_EQ(message->getText(), "hello");
    Ogre::OverlayElement* text = Ogre::OverlayManager::getSingleton().getOverlayElement("Message");
    EXPECT_EQ(text->getLeft(), message->getPositionX());
    EXPECT_EQ(static_cast<Ogre::TextAreaOverlayElement*>(text)->getFontName(), "KorvanthFont");
    EXPECT_EQ(static_cast<Ogre::TextAreaOverlayElement*>(text)->getCharHeight(), message->getCharacterSize());
    EXPECT_TRUE(Ogre::OverlayManager::getSingleton().getByName("MessageOverlay")->isVisible());
}

// A message longer than the window is wide wraps between words (and shrinks when it must) to stay
// in the window, with a right margin as wide as its left one; the message itself stays as it was.
TEST_F(Hud, AMessageWiderThanTheWindowWrapsToFitIt) {
    Ogre::Viewport* viewport = SceneContext::instance()->getViewport();
    MessageDisplay* message = MessageDisplay::instance();
    message->createOverlay(ScreenOverlays::fitCaption);
    Ogre::TextAreaOverlayElement* area = message->getTextArea();
    // The hint holds one newline of its own, so the shown caption must contain more for wrapping
    // to have happened.
    const std::string hint =
        "You have to pick up all keyitems before this portal will open. \nYou have 12 keyitems left.";
    message->setText(hint);
    EXPECT_EQ(message->getText(), hint);
    const std::string shown = area->getCaption().asUTF8();
    EXPECT_GT(std::count(shown.begin(), shown.end(), '\n'), std::count(hint.begin(), hint.end(), '\n'))
        << shown;
    const ScreenOverlays::TextBox box = ScreenOverlays::captionBox(area);
    // Twice the configured x is taken as the text's left edge, and the caption box must end at
    // least that far from the window's right edge.
    const float left = 2.0f * message->getPositionX();
    EXPECT_LE(left + box.right, viewport->getActualWidth() - left) << shown;
    EXPECT_LE(2.0f * message->getPositionY() + box.bottom, viewport->getActualHeight()) << shown;
    EXPECT_LE(area->getCharHeight(), message->getCharacterSize());
    // Set again every step: the same caption; a short message keeps the configured size.
    message->setText("");
    message->setText(hint);
    EXPECT_EQ(area->getCaption().asUTF8(), shown);
    message->setText("1/3 corn picked up");
    EXPECT_EQ(area->getCaption().asUTF8(), "1/3 corn picked up");
    EXPECT_EQ(area->getCharHeight(), message->getCharacterSize());
}

}  // namespace
