// Pictures of a campaign level played by its route (or by another route file), as the follow
// camera shows it, the portal flight too: the level is played on hard in frames of 40 ms, and at
// each given time the window is drawn and written to <prefix><time>.png, with a line saying where
// the player and the camera are and how many walls are drawn see-through. For looking at the camera
// by eye, not a test.
//
//   cmake --build build --target game_route_shot
//   cd build/bin
//   ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" \
//       ../tests/game_route_shot level4.klf ../level4- [--route my.route] 5.4 6 7.5

#include "game/camera/FollowCamera.h"
#include "game/core/GameClock.h"
#include "game/hud/MessageDisplay.h"
#include "game/level/Level.h"
#include "game/screens/PlayState.h"
#include "game/screens/ScreenOverlays.h"
#include "tests/game_player/Route.h"
#include "tests/support/OgreTestHarness.h"

#include <OgreRenderWindow.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: game_route_shot <campaign level file> <picture prefix> <seconds>...\n";
        return 2;
    }
    try {
        korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
        GameClock::setManual(true);
        MessageDisplay::instance()->createOverlay(ScreenOverlays::fitCaption);
        const std::string levelFile = argv[1], prefix = argv[2];
        int first = 3;
        Route route;
        if (argc > 4 && std::string(argv[3]) == "--route") {
            std::ifstream in(argv[4]);
            if (!in)
                throw std::string("cannot read ") + argv[4];
            route = Route::read(in);
            first = 5;
        } else {
            route = campaignRoute(levelFile);
        }
        std::vector<long> times;
        for (int i = first; i < argc; ++i)
            times.push_back(std::lround(std::atof(argv[i]) * 1000));
        std::sort(times.begin(), times.end());

        std::unique_ptr<PlayState> screen = playCampaignLevel(levelFile);
        RouteRun run(*screen, route);
        FollowCamera* camera = Level::instance()->getCamera();
        for (long when : times) {
            while (run.clockMs() < when && !run.finished())
                run.frame(40);
            const Ogre::Vector3 eye = camera->eyePosition(), feet = camera->viewPoints().feet[1];
            ogre.renderFrames(1, korvtest::FrameStep);
            const std::string name = prefix + std::to_string(when / 1000.0).substr(0, 5) + ".png";
            ogre.window()->writeContentsToFile(name);
            std::cout << name << ": t=" << run.clockMs() / 1000.0 << " player " << feet << " camera " << eye
                      << ", " << camera->getWallFade().fadedCount() << " walls see-through\n";
        }
        if (screen->hasNextState())
            delete screen->getNextState();
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::string& message) {
        std::cerr << message << "\n";
        return 1;
    }
    return 0;
}
