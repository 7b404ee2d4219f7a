// The follow camera keeps the player whole in view: the walls' boxes along a line (LineOfSight),
// the walls drawn see-through while they stand before the player and brought back a moment after
// (WallFade), and the camera on a real play screen up a one-cell lane and round its corner; then
// pictures of what it shows there, in a portal flight and before level 4's first gap.
#include "game/camera/FollowCamera.h"
#include "game/camera/LineOfSight.h"
#include "game/camera/WallFade.h"
#include "game/level/Level.h"
#include "game/pickups/Pickup.h"
#include "game/player/Player.h"
#include "game/scene/SceneContext.h"
#include "game/screens/PlayState.h"
#include "game/tiles/Tile.h"
#include "tests/game_player/LevelFixture.h"
#include "tests/game_player/Route.h"
#include "tests/support/OgreTestHarness.h"

#include <Ogre.h>
#include <OgreWindowEventUtilities.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using Ogre::Vector3;

// A wall post's box on a cell: the whole cell, 15.5 high.
Ogre::AxisAlignedBox wallOn(int column, int row) {
    return Ogre::AxisAlignedBox(16.0f * column - 8, -4, 16.0f * row - 8, 16.0f * column + 8, 15.5f,
                                16.0f * row + 8);
}

TEST(LineOfSight, FindsTheFirstWallOnALine) {
    LineOfSight sight;
    EXPECT_EQ(sight.clearPart(Vector3(0, 4, 0), Vector3(0, 4, 100)), 1.0f) << "no walls";
    sight.addBlocker(wallOn(2, 2));    // x and z 24 to 40
    sight.addBlocker(wallOn(2, 5));    // z 72 to 88
    sight.addBlocker(wallOn(-3, -2));  // x -56 to -40, z -40 to -24
    // A low wall reaching over the edge of its cell into the next column (x 40 to 44).
    sight.addBlocker(Ogre::AxisAlignedBox(24, -4, 104, 44, 5.8f, 120));
    struct Case {
        const char* what;
        Vector3 from, to;
        float clear;
    };
    const Case cases[] = {
        {"level through the first wall", {32, 4, 0}, {32, 4, 64}, 24.0f / 64},
        {"the nearer of two walls, from the far side", {32, 4, 100}, {32, 4, 0}, 12.0f / 100},
        {"beside the walls", {10, 4, 0}, {10, 4, 100}, 1},
        {"over the walls", {32, 16, 0}, {32, 20, 100}, 1},
        {"rising out over the wall's top", {32, 4, 50}, {32, 30, 0}, 10.0f / 50},
        {"rising, clear of the top before the wall", {32, 14, 60}, {32, 40, 10}, 1},
        {"diagonally across cells", {0, 4, 0}, {64, 4, 64}, 24.0f / 64},
        {"through the overhang only", {42, 4, 90}, {42, 4, 130}, 14.0f / 40},
        {"over the low wall", {42, 6, 90}, {42, 6, 130}, 1},
        {"on the other side of 0", {-48, 4, 0}, {-48, 4, -60}, 24.0f / 60},
        {"starting inside a wall", {32, 4, 32}, {32, 20, 0}, 0},
        {"a point", {0, 4, 0}, {0, 4, 0}, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(sight.clearPart(c.from, c.to), c.clear, 1e-4f) << c.what;
    EXPECT_TRUE(sight.isInside(Vector3(30, 10, 30)));
    EXPECT_FALSE(sight.isInside(Vector3(30, 16, 30)));
    EXPECT_FALSE(sight.isInside(Vector3(41, 10, 30)));
    EXPECT_TRUE(sight.isInside(Vector3(43, 5, 110))) << "the overhang";
    const float nowhere = std::nanf("");
    EXPECT_EQ(sight.clearPart(Vector3(nowhere, 4, 0), Vector3(32, 4, 64)), 1.0f);
    sight.clear();
    EXPECT_EQ(sight.clearPart(Vector3(32, 4, 0), Vector3(32, 4, 64)), 1.0f);
}

TEST(LineOfSight, ListsEveryWallOnALineAndTheTopsAroundAPlace) {
    LineOfSight sight;
    sight.addBlocker(wallOn(2, 2));                                      // 0: x and z 24 to 40
    sight.addBlocker(wallOn(2, 5));                                      // 1: z 72 to 88
    sight.addBlocker(Ogre::AxisAlignedBox(24, -4, 104, 44, 5.8f, 120));  // 2: a low wall
    struct Case {
        const char* what;
        Vector3 from, to;
        std::vector<size_t> walls;
    };
    const Case cases[] = {
        {"through two walls", {32, 4, 0}, {32, 4, 100}, {0, 1}},
        {"through both walls and the low one", {32, 4, 0}, {32, 4, 130}, {0, 1, 2}},
        {"over the low wall only", {32, 30, 60}, {32, 0, 118}, {2}},
        {"beside them all", {10, 4, 0}, {10, 4, 130}, {}},
        {"starting inside a wall", {32, 4, 32}, {32, 30, 32}, {0}},
        {"ending short of the wall", {32, 4, 0}, {32, 4, 20}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sight.blockersOn(c.from, c.to), c.walls) << c.what;
    EXPECT_FLOAT_EQ(sight.topAround(Vector3(32, 40, 60), 5), -std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(sight.topAround(Vector3(32, 40, 91), 5), 15.5f) << "within 5 of the second wall";
    EXPECT_FLOAT_EQ(sight.topAround(Vector3(43, 40, 96), 9), 15.5f) << "between a wall and the low one";
    EXPECT_FLOAT_EQ(sight.topAround(Vector3(43, 40, 110), 1), 5.8f) << "over the low wall";
}

// Two walls on one line behind the player at the origin facing +z, as seen from a camera behind
// them, and a third beside it.
class Fade : public ::testing::Test {
protected:
    void SetUp() override {
        walls.addBlocker(wallOn(0, -1));  // 0
        walls.addBlocker(wallOn(0, -2));  // 1
        walls.addBlocker(wallOn(2, 0));   // 2
    }
    const Vector3 eye{0, 29, -52};
    const std::vector<Vector3> feet{Vector3(0, 0.5f, 0)};
    const std::vector<Vector3> clear{Vector3(0, 40, 0)};
    const float hold = 0.4f;
    LineOfSight walls;
};

TEST_F(Fade, TheWallsBeforeAPointFadeAtOnceAndComeBackAfterTheHoldInStepsOfAnyLength) {
    for (float dt : {0.008f, 0.04f, 0.1f}) {
        SCOPED_TRACE(testing::Message() << "steps of " << dt << " s");
        WallFade fade(hold);
        const std::vector<WallFade::Change> faded = fade.follow(walls, eye, feet, dt);
        EXPECT_EQ(faded, (std::vector<WallFade::Change>{{0, true}, {1, true}}));
        EXPECT_TRUE(fade.isFaded(0) && fade.isFaded(1) && !fade.isFaded(2));
        // The feet step out from behind them: the walls stay for the hold, then come back together.
        float clearFor = 0;
        std::vector<WallFade::Change> back;
        while (back.empty() && clearFor < 2) {
            back = fade.follow(walls, eye, clear, dt);
            clearFor += dt;
        }
        EXPECT_EQ(back, (std::vector<WallFade::Change>{{0, false}, {1, false}}));
        EXPECT_GE(clearFor, hold - 1e-4f);
        EXPECT_LT(clearFor, hold + dt + 1e-4f);
        EXPECT_EQ(fade.fadedCount(), 0u);
    }
}

TEST_F(Fade, AWallThatComesAndGoesStaysFadedAndTheFlightBringsItBack) {
    WallFade fade(hold);
    fade.follow(walls, eye, feet, 0.04f);
    // Every other step the feet are behind the walls (a player turning to and fro at a corner).
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(fade.follow(walls, eye, i % 2 ? feet : clear, 0.04f).empty()) << "step " << i;
    EXPECT_EQ(fade.clear(), (std::vector<WallFade::Change>{{0, false}, {1, false}}));
    EXPECT_EQ(fade.fadedCount(), 0u);
}

// A one-cell lane north from the start (column 3, rows 2 to 8) that turns east at its end (row 8,
// columns 4 to 10), walled with wall posts all round but behind the start.
std::string cornerLane() {
    std::set<std::pair<int, int>> floor;
    for (int row = 2; row <= 8; ++row)
        floor.insert({3, row});
    for (int column = 4; column <= 10; ++column)
        floor.insert({column, 8});
    std::ostringstream blocks;
    for (int column = 2; column <= 11; ++column)
        for (int row = 2; row <= 9; ++row) {
            bool besideFloor = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dz = -1; dz <= 1; ++dz)
                    besideFloor = besideFloor || floor.count({column + dx, row + dz}) > 0;
            if (floor.count({column, row}))
                blocks << "0 " << column << " " << row << " " << (row == 2 ? 0 : 4) << "\r\n";
            else if (besideFloor)
                blocks << "0 " << column << " " << row << " 17\r\n";
        }
    return blocks.str();
}

class CornerCamera : public LevelFixture {
protected:
    void TearDown() override {
        // A finished level made its score screen, which the application would have entered.
        if (screen && screen->hasNextState())
            delete screen->getNextState();
        screen.reset();
        LevelFixture::TearDown();
    }

    std::unique_ptr<PlayState> screen;
};

// Whether every point lies in the camera's picture with no wall drawn whole before it.
bool allShow(const FollowCamera& camera, const std::vector<Vector3>& points) {
    const Vector3 eye = camera.eyePosition();
    for (const Vector3& point : points) {
        if (!camera.getCamera()->isVisible(point))
            return false;
        for (size_t wall : camera.getLineOfSight().blockersOn(eye, point))
            if (!camera.getWallFade().isFaded(wall))
                return false;
    }
    return true;
}

// Run up the lane, turn into the corner, run on, in frames of any length: the player's feet, head
// and the cell ahead always show, the camera never stands in a wall nor tilts; the walls beside
// the lane never fade, the wall behind the corner does while it stands before the player, each
// wall fades at most once, and all are whole again once the corner is left behind.
TEST_F(CornerCamera, FramesThePlayerWholeUpTheLaneAndRoundItsCorner) {
    const std::string path = writeLevel("corner_lane", cornerLane());
    for (float dt : {0.008f, 0.04f, 0.1f}) {
        SCOPED_TRACE(testing::Message() << "frames of " << dt << " s");
        screen.reset();
        load(path);
        screen = std::make_unique<PlayState>();
        handOverPlayer();
        screen->enter(nullptr);
        Player* player = level->getPlayer();
        FollowCamera* camera = level->getCamera();
        const float down = camera->getCamera()->getDerivedDirection().y;

        int frames = 0, hidden = 0, inWall = 0, tilted = 0;
        std::vector<int> fades(camera->getLineOfSight().size());
        std::vector<bool> wasFaded(fades.size());
        auto frame = [&] {
            advanceClock(dt);
            screen->frameStarted(korvtest::frameEvent(dt));
            ++frames;
            const FollowCamera::ViewPoints points = camera->viewPoints();
            hidden += !allShow(*camera, points.feet) || !allShow(*camera, points.head) ||
                      !allShow(*camera, points.ahead);
            inWall += camera->getLineOfSight().isInside(camera->eyePosition());
            tilted += std::abs(camera->getCamera()->getDerivedDirection().y - down) > 1e-4f;
            for (size_t wall = 0; wall < fades.size(); ++wall) {
                const bool faded = camera->getWallFade().isFaded(wall);
                fades[wall] += faded && !wasFaded[wall];
                wasFaded[wall] = faded;
            }
        };

        screen->keyPressed(key(OIS::KC_W));
        while (player->getZ() < 126 && frames < 10 / dt)
            frame();
        screen->keyReleased(key(OIS::KC_W));
        for (int i = 0; i < 0.5f / dt; ++i)
            frame();
        EXPECT_EQ(camera->getWallFade().fadedCount(), 0u) << "the walls beside the lane stand aside";
        // Into the corner by hand, a tenth of the quarter turn a frame. Three tenths in, the hand
        // wavers for a second, 13.5 degrees to and fro every frame: the wall behind the corner comes
        // before the player at one end and leaves at the other.
        auto turn = [&](int steps) {
            for (int i = 0; i < steps; ++i) {
                screen->mouseMoved(mouseMove(-60));
                frame();
            }
        };
        turn(3);
        for (int i = 0; i < 2 * std::lround(0.5f / dt); ++i) {
            screen->mouseMoved(mouseMove(i % 2 ? -90 : 90));
            frame();
        }
        turn(7);
        const Vector3 facing = player->getNode()->getOrientation() * Vector3::UNIT_Z;
        ASSERT_GT(facing.x, 0.99f) << "the turn faces the player east, along the lane's second leg";
        EXPECT_GT(camera->getWallFade().fadedCount(), 0u) << "the wall behind the corner is in the way";
        screen->keyPressed(key(OIS::KC_W));
        for (int i = 0; i < 1.2f / dt; ++i)
            frame();
        screen->keyReleased(key(OIS::KC_W));
        for (int i = 0; i < 2 / dt; ++i)
            frame();

        EXPECT_GT(player->getX(), 110) << "ran along the second leg";
        EXPECT_EQ(hidden, 0);
        EXPECT_EQ(inWall, 0);
        EXPECT_EQ(tilted, 0);
        EXPECT_LE(*std::max_element(fades.begin(), fades.end()), 1) << "a wall flickered";
        EXPECT_EQ(camera->getWallFade().fadedCount(), 0u) << "the corner left behind, every wall is whole";
    }
}

// Pictures drawn by the real renderer. Each frame is drawn in a fixed step, with the particle
// effects hidden (rain, dust, a portal's sparkle move from one frame to the next), and whether a
// thing shows at a place is told by drawing it and drawing it hidden: the pixels around the place
// differ only where it is seen.
class CameraPicture : public CornerCamera {
protected:
    using Picture = std::vector<std::uint8_t>;

    // Plays the level from the file on its play screen, the static batch built.
    void start(const std::string& path) {
        load(path);
        screen = std::make_unique<PlayState>();
        handOverPlayer();
        screen->enter(nullptr);
        SceneContext::instance()->getSpeedUps().getScenery().buildAll();
    }
    // Puts the player at a place facing a way and lets the camera settle there.
    void stand(float x, float z, float yawDegrees) {
        Player* player = level->getPlayer();
        player->getNode()->setPosition(x, 0, z);
        player->getNode()->setOrientation(Ogre::Quaternion(Ogre::Degree(yawDegrees), Vector3::UNIT_Y));
        for (int i = 0; i < 5; ++i)
            step(0.04f);
    }
    void step(float dt) {
        advanceClock(dt);
        screen->frameStarted(korvtest::frameEvent(dt));
    }

    static Picture draw() {
        korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
        Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
        for (const auto& named : scene->getMovableObjects("ParticleSystem"))
            named.second->setVisible(false);
        OgreBites::WindowEventUtilities::messagePump();
        ogre.window()->setVisible(true);
        ogre.window()->setActive(true);
        ogre.root()->renderOneFrame(0.02f);
        Ogre::RenderWindow* window = ogre.window();
        Picture pixels(static_cast<size_t>(window->getWidth()) * window->getHeight() * 4);
        const Ogre::PixelBox box(window->getWidth(), window->getHeight(), 1, Ogre::PF_BYTE_RGBA,
                                 pixels.data());
        window->copyContentsToMemory(box, box);
        return pixels;
    }
    static int width() {
        return static_cast<int>(korvtest::OgreTestHarness::instance().window()->getWidth());
    }
    static int height() {
        return static_cast<int>(korvtest::OgreTestHarness::instance().window()->getHeight());
    }
    // Where a point of the world is drawn, in pixels from the window's top left corner.
    static Ogre::Vector2 onScreen(const Vector3& point) {
        const Ogre::Camera* camera = SceneContext::instance()->getCamera();
        const Vector3 clip = camera->getProjectionMatrix() * (camera->getViewMatrix() * point);
        return Ogre::Vector2((clip.x + 1) / 2 * width(), (1 - clip.y) / 2 * height());
    }
    // The pixels that differ between the two pictures in a square of the given half side.
    static int differing(const Picture& a, const Picture& b, const Ogre::Vector2& at, int reach) {
        int count = 0;
        for (int y = std::max(0, int(at.y) - reach); y <= std::min(height() - 1, int(at.y) + reach); ++y)
            for (int x = std::max(0, int(at.x) - reach); x <= std::min(width() - 1, int(at.x) + reach); ++x) {
                const size_t i = (static_cast<size_t>(y) * width() + x) * 4;
                int change = 0;
                for (size_t channel = 0; channel < 3; ++channel)
                    change += std::abs(a[i + channel] - b[i + channel]);
                count += change > 24;
            }
        return count;
    }
    // Whether each point shows the object: drawn, then drawn with the object hidden, the pixels
    // round the point differ.
    static std::vector<bool> shows(Ogre::MovableObject* object, const std::vector<Vector3>& points) {
        const Picture with = draw();
        object->setVisible(false);
        const Picture without = draw();
        object->setVisible(true);
        std::vector<bool> shown;
        for (const Vector3& point : points)
            shown.push_back(differing(with, without, onScreen(point), 2) >= 4);
        return shown;
    }
    // Draws the frame into build/tests/logs/<name>.png, to look at.
    static void save(const std::string& name) {
        draw();
        korvtest::OgreTestHarness::instance().window()->writeContentsToFile(
            korvtest::OgreTestHarness::scratchDir() + "/" + name + ".png");
    }

    Ogre::MovableObject* playerLooks() { return level->getPlayer()->getEntity(); }
    static Vector3 middleOf(Ogre::Entity* entity) { return entity->getWorldBoundingBox(true).getCenter(); }
    Pickup* pickupAt(int column, int row) {
        for (Pickup* pickup : level->getPickups())
            if (std::lround(pickup->getX() / 16) == column && std::lround(pickup->getZ() / 16) == row)
                return pickup;
        return nullptr;
    }
    std::vector<Vector3> feetAndHead() {
        FollowCamera::ViewPoints points = level->getCamera()->viewPoints();
        points.feet.insert(points.feet.end(), points.head.begin(), points.head.end());
        return points.feet;
    }
    // The player's feet and head show in the frame, and so does the power-up on the cell ahead; the
    // frame is saved as <name>.png.
    void expectPlayerAndNextCellShow(const std::string& name, int column, int row) {
        const std::vector<Vector3> body = feetAndHead();
        const std::vector<bool> shown = shows(playerLooks(), body);
        for (size_t i = 0; i < body.size(); ++i)
            EXPECT_TRUE(shown[i]) << (i < 3 ? "a foot" : "the head") << " at " << body[i];
        save(name);
        Pickup* ahead = pickupAt(column, row);
        ASSERT_NE(ahead, nullptr);
        EXPECT_TRUE(shows(ahead->getEntity(), {middleOf(ahead->getEntity())})[0]) << "the next cell";
    }
};

// The corner lane with a power-up on the cell ahead of each of the player's places below, to one
// side of its middle (the player's own body stands before the middle). A pickup's place counts
// tenths of a cell from the corner of cell 0.
std::string cornerLaneWithMarks() {
    // Column 3, row 6: ahead of a player at row 5 facing north. Column 4, row 8: ahead of one at the
    // corner facing east.
    return cornerLane() + "2 38 65 0\r\n2 45 88 0\r\n";
}

// Half-way up the one-cell lane: the feet, the head and the power-up on the next cell show, and no
// wall is drawn see-through (the walls beside the lane stand aside).
TEST_F(CameraPicture, InAOneCellLaneTheFeetHeadAndNextCellShow) {
    start(writeLevel("corner_lane_marked", cornerLaneWithMarks()));
    stand(48, 80, 0);
    EXPECT_EQ(level->getCamera()->getWallFade().fadedCount(), 0u);
    expectPlayerAndNextCellShow("camera_lane", 3, 6);
}

// At the corner, facing along the lane's second leg, with the wall of the lane's end just behind:
// that wall is drawn see-through and the feet, the head and the next cell show through it; drawn
// whole, it would hide the feet.
TEST_F(CameraPicture, AtACornerTheWallBehindIsSeenThroughAndTheFeetShow) {
    start(writeLevel("corner_lane_marked", cornerLaneWithMarks()));
    stand(48, 128, 90);
    FollowCamera* camera = level->getCamera();
    ASSERT_GT(camera->getWallFade().fadedCount(), 0u);
    expectPlayerAndNextCellShow("camera_corner", 4, 8);

    // The same frame with the faded walls drawn whole: they stand before the feet.
    SeeThroughTiles& seeThrough = SceneContext::instance()->getSpeedUps().getSeeThrough();
    const LineOfSight& walls = camera->getLineOfSight();
    for (size_t wall = 0; wall < walls.size(); ++wall)
        if (camera->getWallFade().isFaded(wall))
            seeThrough.set(walls.tileOf(wall), false);
    EXPECT_FALSE(shows(playerLooks(), {feetAndHead()[1]})[0]) << "the middle of the feet, behind the wall";
}

// A gate in a wall with a wall close behind its front, and a wall row across the way to it: the
// portal flight comes in from the open side, pauses in front of that wall row, and in no frame
// stands in a wall or nearer one than the camera's near plane (which would cut it open); at the
// pause and at the end the gate shows.
TEST_F(CameraPicture, ThePortalFlightKeepsOutOfTheWallsAndShowsTheGate) {
    std::ostringstream blocks;
    blocks << "0 4 2 0\r\n0 4 5 1\r\n0 3 5 17\r\n0 5 5 17\r\n0 4 6 17\r\n";
    for (int column = 2; column <= 6; ++column) {
        blocks << "0 " << column << " 1 17\r\n";
        for (int row = 2; row <= 4; ++row)
            if (column != 4 || row != 2)
                blocks << "0 " << column << " " << row << " 4\r\n";
    }
    start(writeLevel("gate_in_walls", blocks.str()));
    Tile* gate = level->getTileMap().at(4, 5);
    ASSERT_TRUE(gate && gate->isGate());
    // The door draws itself, out of the static batch, so that it can be hidden to see where it shows.
    SceneContext::instance()->getSpeedUps().getScenery().setApart(gate->getNode(), true);
    const Ogre::AxisAlignedBox door = gate->getEntity()->getWorldBoundingBox(true);
    const Vector3 lintel(gate->getX(), door.getMaximum().y - 1, gate->getZ());
    FollowCamera* camera = level->getCamera();
    const LineOfSight& walls = camera->getLineOfSight();
    const float nearPlane = camera->getCamera()->getNearClipDistance();

    screen->keyPressed(key(OIS::KC_W));
    for (int i = 0; i < 100 && !screen->isEnding(); ++i)
        step(0.04f);
    ASSERT_TRUE(screen->isEnding()) << "the player ran into the open portal";
    int inWall = 0, tooNear = 0, frames = 0;
    bool paused = false;
    Vector3 last = camera->eyePosition();
    while (!camera->isTransitionDone() && frames < 100) {
        step(0.04f);
        ++frames;
        const Vector3 eye = camera->eyePosition();
        inWall += walls.isInside(eye);
        tooNear += walls.topAround(eye, nearPlane) + nearPlane > eye.y + 1e-3f;
        if (!paused && eye.positionEquals(last, 1e-4f)) {
            paused = true;
            EXPECT_LT(eye.z, gate->getZ()) << "in from the open side, the way the player came";
            EXPECT_GT(eye.z, 24 + nearPlane - 1e-3f) << "in front of the wall row across the way";
            EXPECT_TRUE(shows(gate->getEntity(), {lintel})[0]) << "the gate, at the pause";
            save("camera_portal_pause");
        }
        last = eye;
    }
    EXPECT_TRUE(paused);
    EXPECT_EQ(inWall, 0);
    EXPECT_EQ(tooNear, 0);
    EXPECT_TRUE(shows(gate->getEntity(), {lintel})[0]) << "the gate, at the end";
    save("camera_portal_end");
}

// Level 4's first gap, running at it along the route: four cells before it, the gap shows as a band
// over the player's head, not hidden by the player, tall enough to see, and not the colour of the
// grass either side of it.
TEST_F(CameraPicture, LevelFoursFirstGapShowsFromFourCellsBack) {
    screen = playCampaignLevel("level4.klf");
    SceneContext::instance()->getSpeedUps().getScenery().buildAll();
    Player* player = level->getPlayer();
    // The gap is row 13; the player runs up column 4 from the start.
    const float nearEdge = 13 * 16 - 8, farEdge = 13 * 16 + 8;
    ASSERT_EQ(level->getTileMap().at(4, 13), nullptr);
    ASSERT_NE(level->getTileMap().at(4, 12), nullptr);
    RouteRun run(*screen, campaignRoute("level4.klf"));
    while (player->getZ() < nearEdge - 4 * 16 && run.clockMs() < 5000)
        run.frame(40);
    ASSERT_NEAR(player->getZ(), nearEdge - 4 * 16, 4) << "four cells before the gap";
    ASSERT_GT(player->getVelocity().z, 60) << "running";

    const Ogre::Vector2 near = onScreen(Vector3(player->getX(), 0, nearEdge));
    const Ogre::Vector2 far = onScreen(Vector3(player->getX(), 0, farEdge));
    const int top = static_cast<int>(far.y) + 1, bottom = static_cast<int>(near.y) - 1;
    EXPECT_GE(bottom - top, 6) << "rows of the window the gap spans over the player's line";
    const Picture with = draw();
    save("camera_level4_gap");
    playerLooks()->setVisible(false);
    const Picture without = draw();
    playerLooks()->setVisible(true);
    int covered = 0, grass = 0, pixels = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = static_cast<int>(near.x) - 6; x <= static_cast<int>(near.x) + 6; ++x) {
            const Ogre::Vector2 at(static_cast<float>(x), static_cast<float>(y));
            covered += differing(with, without, at, 0);
            const size_t i = (static_cast<size_t>(y) * width() + x) * 4;
            grass += with[i + 1] > with[i] && with[i + 1] > with[i + 2];
            ++pixels;
        }
    EXPECT_EQ(covered, 0) << "the player stands before the gap";
    EXPECT_LT(grass, pixels / 4) << "the band is grass, not a gap";
}

}  // namespace
