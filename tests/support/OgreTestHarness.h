#pragma once

// Real Ogre for the game's tests.
//
//   tests/<suite>/CMakeLists.txt:  korv_gtest(my_tests SOURCES MyTest.cpp LIBS game_test_support)
//   MyTest.cpp:
//       #include "tests/support/OgreTestHarness.h"
//       TEST(Level, Loads) {
//           korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
//           Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
//           ...                       // build objects, load real files from ../data
//           ogre.renderFrames(2, korvtest::FrameStep);  // real frames, 1/60 s each
//       }
//
// The first instance() call starts Ogre once for the whole test process, as the game does but without
// the dialog: plugins.cfg and resources.cfg from build/bin (ctest runs tests there), a prepared
// ogre.cfg (GL render system, 640 x 480 window, no vsync), the overlay system, every resource group
// initialised, then SceneContext::setup (scene manager "ExampleSMInstance", camera "PlayerCam",
// viewport, the two fonts) with the speed-ups the game would choose for the renderer (so
// KORVANTH_RENDERER_PROFILE=hardware runs the suites as on a graphics card). Ogre's log goes to
// build/tests/logs/, not to the console.
// Ogre stays up until the process ends; tests empty the scene themselves (SceneContext::destroyScene).
// Needs an X display with GLX: run under xvfb-run as ./run.sh test does. For sound, ALSOFT_DRIVERS=null.
// Nothing a test draws depends on how busy the machine is: each frame takes the time since the last
// one that the test gives (Ogre's particle systems, animations and controllers move on by it, not by
// the wall clock), and the static batch builds one square or group a frame instead of what a few
// milliseconds allow. The game clock (game/core/GameClock.h) is left on real time; tests that time
// rules switch it to manual time themselves. frameEvent(dt) makes the frame event that update()
// calls take.

#include <OgreFrameListener.h>

#include <string>

namespace Ogre {
class Root;
class RenderWindow;
class OverlaySystem;
class LogManager;
}  // namespace Ogre

namespace korvtest {

class OgreTestHarness {
public:
    static OgreTestHarness& instance();

    Ogre::Root* root() const { return ogreRoot; }
    Ogre::RenderWindow* window() const { return renderWindow; }

    // Renders n frames (frame listeners run), each secondsEach after the one before, and reads the
    // window's events in between. StillFrame draws what is there without moving anything on.
    void renderFrames(int n, float secondsEach);

    // Folder for files a test writes: build/tests/logs (exists).
    static std::string scratchDir();

private:
    OgreTestHarness();
    Ogre::LogManager* logManager = nullptr;
    Ogre::Root* ogreRoot = nullptr;
    Ogre::OverlaySystem* overlaySystem = nullptr;
    Ogre::RenderWindow* renderWindow = nullptr;
};

// The time of a frame at 60 frames a second, for tests that need no other.
constexpr float FrameStep = 1.0f / 60;
// A frame in which no time passes: what moves with time stays where it was.
constexpr float StillFrame = 0;

// Has the static batch build one square or group a frame, however long that takes (the game builds
// what a few milliseconds allow, which depends on how busy the machine is). Ogre must be up.
void buildOneBatchAFrame();

// A frame event with the given time since the last frame (seconds), for update() calls.
Ogre::FrameEvent frameEvent(float timeSinceLastFrame);

// Writes an ogre.cfg that selects the GL render system in a window of the given size, without vsync.
void writePreparedOgreConfig(const std::string& path, int width = 640, int height = 480);

}  // namespace korvtest
