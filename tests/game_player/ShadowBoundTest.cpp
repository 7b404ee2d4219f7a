// The shadows kept to the part of the window they can reach (ShadowBound) change no pixel: campaign
// levels played along their routes are drawn with the bound off and on, at moments of the route,
// with the player's shadow crossing the window's edge, and with no shadow in view at all. The
// game's meshes come without the edge lists a stencil shadow is made from, so nothing of the game
// casts one; the player's mesh is given one here, so that a real shadow is drawn and bounded.
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/scene/SceneContext.h"
#include "game/screens/PlayState.h"
#include "tests/game_player/Route.h"
#include "tests/support/OgreTestHarness.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Picture = std::vector<std::uint8_t>;

SceneSpeedUps& speedUps() {
    return SceneContext::instance()->getSpeedUps();
}

void setBounded(bool on) {
    RenderSettings settings = speedUps().getSettings();
    settings.shadowsBounded = on;
    speedUps().configure(settings);
}

// Draws the scene as it stands, nothing moved on, and reads the window.
Picture draw() {
    korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
    ogre.renderFrames(1, korvtest::StillFrame);
    Ogre::RenderWindow* window = ogre.window();
    Picture pixels(static_cast<size_t>(window->getWidth()) * window->getHeight() * 4);
    const Ogre::PixelBox box(window->getWidth(), window->getHeight(), 1, Ogre::PF_BYTE_RGBA, pixels.data());
    window->copyContentsToMemory(box, box);
    return pixels;
}

// The frame drawn with the bound off, then on: the two pictures are the same to the byte. The bound
// the frame was kept to.
Ogre::Rect expectSamePicture(const std::string& where) {
    SCOPED_TRACE(where);
    setBounded(false);
    const Picture whole = draw();
    setBounded(true);
    const unsigned long before = speedUps().getShadowBound().getBoundedCount();
    const Picture bounded = draw();
    EXPECT_GT(speedUps().getShadowBound().getBoundedCount(), before) << "the shadows were bounded";
    EXPECT_TRUE(whole == bounded) << "a pixel changed";
    return speedUps().getShadowBound().getLastBound();
}

// The mesh given an edge list by playWithShadow.
Ogre::MeshPtr shadowed;

// Puts the speed-ups back as the test found them, the shadows option on and the player's mesh
// without a shadow again, however it ends.
struct KeepSettings {
    const RenderSettings found = speedUps().getSettings();
    ~KeepSettings() {
        speedUps().configure(found);
        Level::instance()->setShadows(true);
        if (shadowed)
            shadowed->freeEdgeList();
        shadowed.reset();
    }
};

long areaOf(const Ogre::Rect& rect) {
    return rect.isNull() ? 0 : rect.width() * rect.height();
}

// The campaign level on its play screen, the static batch built, the player casting the sun's shadow.
std::unique_ptr<PlayState> playWithShadow(const std::string& file) {
    std::unique_ptr<PlayState> screen = playCampaignLevel(file);
    speedUps().getScenery().buildAll();
    shadowed = screen->getPlayer()->getEntity()->getMesh();
    if (!shadowed->isEdgeListBuilt())
        shadowed->buildEdgeList();
    return screen;
}

// The pixels that differ between two pictures, in the given column, from the top down to `bottom`.
int differingInColumn(const Picture& a, const Picture& b, int column, int bottom) {
    const int width = static_cast<int>(korvtest::OgreTestHarness::instance().window()->getWidth());
    int count = 0;
    for (int y = 0; y < bottom; ++y) {
        const size_t i = (static_cast<size_t>(y) * width + column) * 4;
        count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    }
    return count;
}

}  // namespace

TEST(ShadowBound, CampaignLevelsAlongTheirRoutesLookTheSame) {
    korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
    KeepSettings keep;
    const long window = long(ogre.window()->getWidth()) * ogre.window()->getHeight();
    long smallest = window, largest = 0;
    for (const char* file : {"level1.klf", "level8.klf", "level20.klf"}) {
        std::unique_ptr<PlayState> screen = playWithShadow(file);
        RouteRun run(*screen, campaignRoute(file));
        for (int moment = 0; moment < 4 && !screen->isEnding(); ++moment) {
            for (int i = 0; i < 40 && !screen->isEnding(); ++i)
                run.frame(40);
            const Ogre::Rect bound =
                expectSamePicture(std::string(file) + " at " + std::to_string(run.clockMs()) + " ms");
            smallest = std::min(smallest, areaOf(bound));
            largest = std::max(largest, areaOf(bound));
        }
    }
    EXPECT_GT(largest, 0) << "a shadow was drawn";
    // The follow camera looks down on the player from behind: what lies under the floor round its
    // shadow may show at the level's edges, so the bound reaches down to the window's bottom.
    EXPECT_LT(smallest, window / 2) << "the shadows were kept to a part of the window";
}

// The camera turned so that the player's shadow runs off the window's side, then up at the sky, where
// no shadow falls: the first bound reaches the window's edge, and the shadow shows in the window's
// last column; the second is empty.
TEST(ShadowBound, AShadowAcrossTheWindowsEdgeAndNoneInView) {
    korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
    KeepSettings keep;
    std::unique_ptr<PlayState> screen = playWithShadow("level1.klf");
    RouteRun run(*screen, campaignRoute("level1.klf"));
    for (int i = 0; i < 25; ++i)
        run.frame(40);
    // The camera turned on its own place, as the portal flight turns it.
    Ogre::Camera* camera = SceneContext::instance()->getCamera();
    const Ogre::Quaternion facing = camera->getOrientation();
    const int width = static_cast<int>(ogre.window()->getWidth());
    bool acrossEdge = false;
    for (int degrees = -30; degrees <= 30 && !acrossEdge; degrees += 3) {
        camera->setOrientation(
            Ogre::Quaternion(Ogre::Degree(static_cast<float>(degrees)), Ogre::Vector3::UNIT_Y) * facing);
        const Ogre::Rect bound = expectSamePicture("turned " + std::to_string(degrees) + " degrees");
        const int edge = bound.left <= 0 ? 0 : bound.right >= width ? width - 1 : -1;
        if (bound.isNull() || edge < 0)
            continue;
        const Picture shaded = draw();
        Level::instance()->setShadows(false);
        const Picture plain = draw();
        Level::instance()->setShadows(true);
        acrossEdge = differingInColumn(shaded, plain, edge, bound.bottom) > 0;
    }
    EXPECT_TRUE(acrossEdge) << "no turn put the player's shadow across the window's edge";

    // Straight up, whichever way the node the camera hangs on is turned.
    camera->setOrientation(camera->getParentSceneNode()->_getDerivedOrientation().Inverse() *
                           Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_X));
    EXPECT_EQ(areaOf(expectSamePicture("looking at the sky")), 0) << "nothing drawn where no shadow falls";
    camera->setOrientation(facing);
}
