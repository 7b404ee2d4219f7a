// Pictures of the real scene as a player sees it: that walls, holes and energy drops look like
// what they are.

#include "tests/game_level/LevelTestSupport.h"
#include "tests/support/GroundLines.h"

#include "game/pickups/Pickup.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreSubEntity.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>

using leveltest::emptyLevel;

namespace {

struct Colour {
    double r, g, b;
};

double distance(const Colour& a, const Colour& b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// Relative luminance of an sRGB colour (0..255 channels).
double luminance(const Colour& c) {
    auto linear = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(double l1, double l2) {
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// A level of the given block lines (the start save point among them) under the given sky.
std::string writeLevel(const std::string& name, const std::string& environment, const std::string& blocks) {
    const std::string path = korvtest::OgreTestHarness::scratchDir() + "/" + name + ".klf";
    std::ofstream(path, std::ios::binary)
        << "levelName: " << name << "\r\nmedalTime: 60\r\nmusic: \r\nenvironment: " << environment
        << "\r\nrain: 0\r\nstartingAmmoEasy: 1\r\nstartingAmmoMedium: 1\r\nstartingAmmoHard: 1\r\nblocks:\r\n"
        << blocks;
    return path;
}

Level* show(const std::string& path) {
    Level* level = emptyLevel();
    level->setDifficulty(1);
    level->load(path, false);
    level->setupEnvironment();
    return level;
}

// A drawn frame, sampled at points of the world: the second of two frames, each secondsEach after the
// one before.
class Picture {
public:
    explicit Picture(float secondsEach = korvtest::FrameStep) {
        korvtest::OgreTestHarness::instance().renderFrames(2, secondsEach);
        pixels = leveltest::windowPixels();
        Ogre::RenderWindow* window = korvtest::OgreTestHarness::instance().window();
        width = static_cast<int>(window->getWidth());
        height = static_cast<int>(window->getHeight());
    }
    // The mean colour of the square of the given half size round the point's place on the screen.
    Colour at(const Ogre::Vector3& world, int half = 3) const {
        const Ogre::Camera* camera = SceneContext::instance()->getCamera();
        const Ogre::Vector3 p = camera->getProjectionMatrix() * (camera->getViewMatrix() * world);
        return around(static_cast<int>((p.x + 1) / 2 * width), static_cast<int>((1 - p.y) / 2 * height),
                      half);
    }

    // The share of the pixels on the line between two points of the world that are thorn red.
    double redShare(const Ogre::Vector3& from, const Ogre::Vector3& to) const {
        const int samples = 48;
        int red = 0;
        for (int i = 0; i < samples; ++i) {
            const Colour c = at(from + (to - from) * (i / (samples - 1.0)), 0);
            if (c.r > 90 && c.r > 2 * c.g && c.r > 2 * c.b)
                ++red;
        }
        return double(red) / samples;
    }

private:
    Colour pixel(size_t index) const {
        return {double(pixels[index * 4]), double(pixels[index * 4 + 1]), double(pixels[index * 4 + 2])};
    }
    Colour around(int cx, int cy, int half) const {
        Colour sum{0, 0, 0};
        int n = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height)
                    continue;
                const Colour c = pixel(static_cast<size_t>(y) * width + x);
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                ++n;
            }
        return n ? Colour{sum.r / n, sum.g / n, sum.b / n} : sum;
    }

    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

using korvtest::groundLines;

}  // namespace

// A row of walls (kind 17) across a field with one opening: seen from the field, the wall stands
// as one between two posts as in the middle of a post, and only the opening shows what lies beyond.
TEST(Looks, AWallRowStandsSolidAndItsOpeningShowsThrough) {
    // The player starts behind the wall, out of the picture.
    std::string blocks = "0 6 6 0\r\n" + groundLines(0, 6, 0, 2) + groundLines(0, 6, 4, 5) +
                         groundLines(0, 5, 6, 6) + "0 3 3 4\r\n";
    for (int c : {0, 1, 2, 4, 5, 6})
        blocks += "0 " + std::to_string(c) + " 3 17\r\n";
    show(writeLevel("wall_row", "EarthDay", blocks));
    leveltest::lookFrom({48, 14, -40}, {48, 7, 40});
    const Picture picture;
    korvtest::OgreTestHarness::instance().window()->writeContentsToFile(
        korvtest::OgreTestHarness::scratchDir() + "/looks_wall_row.png");
    const float face = 40 - 0.05f;  // the wall's near face, half a cell before row 3's centre
    const Colour post = picture.at({16, 7, face}), between = picture.at({24, 7, face}),
                 otherPost = picture.at({80, 7, face}), farBetween = picture.at({88, 7, face}),
                 opening = picture.at({48, 7, face});
    const double sameWall = std::max(distance(post, between), distance(otherPost, farBetween));
    EXPECT_LT(sameWall, 45) << "between two posts the wall goes on";
    EXPECT_GT(distance(opening, post), 3 * sameWall + 30) << "the opening shows what lies beyond";
}

// A flip platform turned over (kind 3) is a hole to the player: it is drawn dark as a pit, unlike
// the ground beside it.
TEST(Looks, ATurnedOverPlatformLooksLikeAHoleNotLikeGround) {
    const std::string blocks = "0 1 0 0\r\n" + groundLines(0, 2, 1, 3) + "0 0 0 4\r\n0 2 0 4\r\n0 1 2 3\r\n";
    show(writeLevel("hole", "EarthDay", blocks));
    leveltest::lookFrom({16, 50, -20}, {16, 0, 32});
    const Picture picture;
    korvtest::OgreTestHarness::instance().window()->writeContentsToFile(
        korvtest::OgreTestHarness::scratchDir() + "/looks_hole.png");
    const Colour hole = picture.at({16, 0.8f, 32}, 2);
    for (const Ogre::Vector3& beside :
         {Ogre::Vector3(0, 0, 32), Ogre::Vector3(32, 0, 32), Ogre::Vector3(16, 0, 16)}) {
        const Colour floor = picture.at(beside, 2);
        EXPECT_GT(contrast(luminance(floor), luminance(hole)), 3.0) << beside;
    }
    EXPECT_LT(luminance(hole), 0.02) << "dark as a pit";
}

// A cell with no tile beside the ground is a hole to the player, as a turned-over platform is: its
// edge wears the pit's red thorns on every side that meets ground, while the gap itself stays open
// and an edge between two grounds stays unmarked.
TEST(Looks, AGapsEdgeIsMarkedAsAPitsLipIs) {
    // Row 2: ground, the pit of a turned-over platform (column 1), ground, a gap (column 3), ground.
    const std::string blocks = "0 1 0 0\r\n" + groundLines(0, 4, 1, 1) + groundLines(0, 4, 3, 3) +
                               "0 0 2 4\r\n0 1 2 3\r\n0 2 2 4\r\n0 4 2 4\r\n";
    show(writeLevel("gap", "EarthDay", blocks));
    leveltest::lookFrom({40, 60, -10}, {40, 0, 32});
    const Picture picture;
    korvtest::OgreTestHarness::instance().window()->writeContentsToFile(
        korvtest::OgreTestHarness::scratchDir() + "/looks_gap.png");
    // A line along a cell's side, half a unit in from the rim: the pit's rim is its plate's edge
    // (7.8 from its centre), a gap's the edges of the ground round it (8.2 from its centre).
    const auto alongSide = [](const Ogre::Vector3& centre, float rim, int side) {
        const Ogre::Vector3 out = side == 0   ? Ogre::Vector3::UNIT_X
                                  : side == 1 ? Ogre::Vector3::NEGATIVE_UNIT_X
                                  : side == 2 ? Ogre::Vector3::UNIT_Z
                                              : Ogre::Vector3::NEGATIVE_UNIT_Z;
        const Ogre::Vector3 across(out.z, 0, out.x);
        const Ogre::Vector3 middle = centre + out * (rim - 0.5f);
        return std::make_pair(middle - across * 6, middle + across * 6);
    };
    const Ogre::Vector3 pit(16, 0.8f, 32), gap(48, 0, 32);
    for (int side = 0; side < 4; ++side) {
        const auto pitLip = alongSide(pit, 7.8f, side);
        const auto gapLip = alongSide(gap, 8.2f, side);
        const double pitRed = picture.redShare(pitLip.first, pitLip.second);
        const double gapRed = picture.redShare(gapLip.first, gapLip.second);
        std::cout << "side " << side << ": red along the pit's lip " << pitRed << ", along the gap's edge "
                  << gapRed << "\n";
        EXPECT_GT(pitRed, 0.5) << "side " << side;
        EXPECT_GT(gapRed, 0.5) << "side " << side << ": the gap's edge wears the pit's thorns";
    }
    const auto seam = alongSide({32, 0, 48}, 8.2f, 3);  // ground (2, 3) beside ground (2, 2)
    EXPECT_EQ(picture.redShare(seam.first, seam.second), 0) << "ground beside ground is no edge";
    EXPECT_EQ(picture.redShare(gap + Ogre::Vector3(-4, 0, 0), gap + Ogre::Vector3(4, 0, 0)), 0)
        << "the gap stays open";
    EXPECT_GT(distance(picture.at(gap, 2), picture.at(pit, 2)), 120) << "the gap shows what lies below";
}

// An energy drop stands out against each sky: the middle of the drop and the sky behind it (the
// same pixels drawn without the drop) differ in luminance by at least 3:1, seen from both sides.
TEST(Looks, EnergyDropsStandOutAgainstEverySky) {
    for (const char* sky : {"EarthDay", "Evening", "Stars", "Underworld"}) {
        Level* level = show(writeLevel(std::string("drop_") + sky, sky, "0 0 0 0\r\n2 15 5 0\r\n"));
        Pickup* drop = nullptr;
        for (Pickup* p : level->getPickups())
            if (p->isEnergy())
                drop = p;
        ASSERT_NE(drop, nullptr) << sky;
        // The drop's ball: 3 units over the pickup's place, 1.1 round.
        const Ogre::Vector3 centre = drop->getNode()->_getDerivedPosition() + Ogre::Vector3(0, 3, 0);
        for (float side : {-1.0f, 1.0f}) {
            leveltest::lookFrom(centre + Ogre::Vector3(0, 0, 14 * side), centre);
            const Picture with;
            drop->getEntity()->setVisible(false);
            const Picture without(korvtest::StillFrame);  // the sky as it was behind the drop
            drop->getEntity()->setVisible(true);
            // About half the ball's width on the screen, all of it drop.
            const double dropLight = luminance(with.at(centre, 12)),
                         skyLight = luminance(without.at(centre, 12));
            const double ratio = contrast(dropLight, skyLight);
            std::cout << sky << (side < 0 ? " (front)" : " (back)") << ": drop " << dropLight << ", sky "
                      << skyLight << ", contrast " << ratio << ":1\n";
            EXPECT_GE(ratio, 3.0) << sky << " side " << side;
        }
        korvtest::OgreTestHarness::instance().window()->writeContentsToFile(
            korvtest::OgreTestHarness::scratchDir() + "/looks_drop_" + sky + ".png");
        leveltest::clearLevel();
    }
}
