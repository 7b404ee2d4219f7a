// Frames as the player gets them (a timed run, not a test): the real application (its window, its
// frame loop, the HUD and the effects) plays a campaign level on hard by the level's route, its
// inputs given as the game clock reaches them, and counts the frames and their times. One level per
// process, so that every run starts from a fresh heap and GL context; tools/real-play-bench.py runs
// it for every level, profile and build in interleaved rounds and prints the ratios.
//
//   cd build/bin
//   ALSOFT_DRIVERS=null LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX"
//       ../tests/game_play_bench [--passes] <level file> <route file> [seconds [settings]]
//
// (one command line).
//
// `seconds` (6) of play are timed after one second of warm-up (the frames after a load build the
// static batches); the run ends sooner when the player steps into the portal. `settings` changes the
// profile's own: `off` switches every speed-up of the scene off but the heap's thresholds, which are
// process-wide and stay as set-up left them; otherwise a comma-separated list of `name=value` of
// RenderSettings' switches (staticBatch=0, solidsFlushFromTiles=0, squareGroupsFromTiles=0, ...), for
// finding a threshold.
// The window is 1024 x 768, without vsync. One line of results goes to standard output: the frames
// per second, the median and 95th percentile of the frame times, the longest frame (one that stalls
// for seconds decides the frames per second of its run alone), the processor time per frame and the
// process's peak resident memory. With --passes the frame on screen is held still at three moments of
// the timed play and drawn pass by pass (FramePasses); the table of where its pixels cost follows the
// line (the frames per second of such a run mean nothing).
//
// The same source also builds against a tree from before the scene's speed-ups had one boundary
// (their flush under game/scene), which has no switch for them: the tool compiles it there to
// compare with such a build.

#include "game/app/Entry.h"
#include "game/app/GameApplication.h"
#include "game/level/Level.h"
#include "game/scene/SceneContext.h"
#include "game/screens/PlayState.h"
#include "tests/game_player/FramePasses.h"
#include "tests/game_player/Route.h"

#if __has_include("game/scene/SolidsFlush.h")
#define KORV_SPEED_UPS_IN_SCENE 1
#else
#include "game/render/SceneSpeedUps.h"
#endif

#include <Ogre.h>
#include <OgreConfigDialog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;
const long WarmUpMs = 1000;

// Takes the GL render system in a 1024 x 768 window without vsync, whatever was saved before.
struct BenchDialog : Ogre::ConfigDialog {
    bool display() override {
        Ogre::Root& root = Ogre::Root::getSingleton();
        if (!root.getRenderSystem())
            for (Ogre::RenderSystem* system : root.getAvailableRenderers())
                if (system->getName().find("OpenGL") != std::string::npos)
                    root.setRenderSystem(system);
        Ogre::RenderSystem* system = root.getRenderSystem();
        if (!system)
            return false;
        system->setConfigOption("Full Screen", "No");
        system->setConfigOption("Video Mode", "1024 x 768");
        system->setConfigOption("VSync", "No");
        return true;
    }
};

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

OIS::KeyEvent keyEvent(OIS::KeyCode code) {
    return OIS::KeyEvent(nullptr, code, 0);
}

OIS::MouseEvent mouseEvent(int dx) {
    // An OIS mouse event only refers to its state.
    static OIS::MouseState state;
    state = OIS::MouseState();
    state.X.rel = dx;
    return OIS::MouseEvent(nullptr, state);
}

FramePasses::Cuts pixelCuts(const std::string& changes);

#ifndef KORV_SPEED_UPS_IN_SCENE
RenderSettings changed(const RenderSettings& profile, const std::string& changes);
#endif

class PlayBenchApp : public GameApplication {
public:
    PlayBenchApp(std::string levelPath, Route route, long playMs, std::string changes, bool passesMeasured)
        : passes(pixelCuts(changes)),
          levelPath(std::move(levelPath)),
          route(std::move(route)),
          playMs(playMs),
          changes(std::move(changes)),
          passesMeasured(passesMeasured) {
        setConfigDialog(&dialog);
    }

    std::vector<double> frameMs;  // the frames after the warm-up
    double timedSeconds = 0;
    // The processor time of the whole process (the rasteriser's threads too) over the timed frames:
    // on a machine shared with other work it varies less than the frames' wall-clock times.
    double cpuSeconds = 0;
    size_t tiles = 0;
    bool reachedPortal = false;
    // With --passes, where the held frames' pixels cost.
    FramePasses passes;

    unsigned long flushes() {
#ifdef KORV_SPEED_UPS_IN_SCENE
        return SceneContext::instance()->getSolidsFlush().getFlushCount();
#else
        return SceneContext::instance()->getSpeedUps().getSolidsFlush().getFlushCount();
#endif
    }

    std::string settingsName() {
#ifdef KORV_SPEED_UPS_IN_SCENE
        return "speed-ups of their build";
#else
        const RenderSettings& settings = SceneContext::instance()->getSpeedUps().getSettings();
        return std::string("profile ") + nameOf(settings.profile) + ", speed-ups " +
               (changes.empty() ? "on" : changes);
#endif
    }

protected:
    GameState* createFirstState() override {
#ifndef KORV_SPEED_UPS_IN_SCENE
        if (!changes.empty()) {
            SceneSpeedUps& speedUps = SceneContext::instance()->getSpeedUps();
            speedUps.configure(changed(speedUps.getSettings(), changes));
        }
#endif
        Level* level = Level::instance();
        level->clear();
        level->setDifficulty(3);
        level->load(levelPath, true);
        tiles = level->getTiles().size();
        screen = new PlayState();
        return screen;
    }

    bool frameStarted(const Ogre::FrameEvent& evt) override {
        const Clock::time_point now = Clock::now();
        if (clockMs >= WarmUpMs) {
            if (timedFrom == Clock::time_point()) {
                timedFrom = now;
                // Counted from here, not from the start: a frame that stalls for seconds in the warm-up
                // moves the game clock past a fixed end and would leave no frame to time.
                endMs = clockMs + playMs;
                cpuFrom = processorSeconds();
            } else
                frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        }
        last = now;
        const bool timedToEnd = timedFrom != Clock::time_point() && clockMs >= endMs;
        if (getCurrentState() == screen && (timedToEnd || screen->isEnding())) {
            reachedPortal = screen->isEnding();
            timedSeconds = std::chrono::duration<double>(now - timedFrom).count();
            cpuSeconds = processorSeconds() - cpuFrom;
            screen->requestQuit();
        }
        if (passesMeasured && timedFrom != Clock::time_point() && passes.frames() < 3 &&
            clockMs >= endMs - playMs + passes.frames() * playMs / 3) {
            passes.measure(getWindow(), 11);
            // The held frame's seconds are not play: the next frame starts from a zero-length one.
            getRoot()->clearEventTimes();
        }
        while (next < route.inputs.size() && route.inputs[next].timeMs <= clockMs)
            give(route.inputs[next++]);
        clockMs += std::lround(evt.timeSinceLastFrame * 1000);
        return GameApplication::frameStarted(evt);
    }

private:
    void give(const RouteInput& input) {
        switch (input.kind) {
            case RouteInput::Press: keyPressed(keyEvent(input.key)); break;
            case RouteInput::Release: keyReleased(keyEvent(input.key)); break;
            case RouteInput::Tap:
                keyPressed(keyEvent(input.key));
                keyReleased(keyEvent(input.key));
                break;
            case RouteInput::Turn: mouseMoved(mouseEvent(input.turn)); break;
            case RouteInput::Throw: mousePressed(mouseEvent(0), OIS::MB_Left); break;
        }
    }

    BenchDialog dialog;
    std::string levelPath;
    Route route;
    long playMs;
    long endMs = 0;
    std::string changes;
    bool passesMeasured;
    PlayState* screen = nullptr;
    size_t next = 0;
    long clockMs = 0;
    Clock::time_point last, timedFrom;
    double cpuFrom = 0;
};

#ifndef KORV_SPEED_UPS_IN_SCENE
// The profile's settings with the bench's changes; throws a message for a name it does not know.
RenderSettings changed(const RenderSettings& profile, const std::string& changes) {
    if (changes == "off")
        return RenderSettings::none(profile.profile);
    static const std::pair<const char*, bool RenderSettings::*> switches[] = {
        {"staticBatch", &RenderSettings::staticBatch},
        {"squareGroups", &RenderSettings::squareGroups},
        {"fixedEffectBounds", &RenderSettings::fixedEffectBounds},
        {"hiddenEffectsFrozen", &RenderSettings::hiddenEffectsFrozen},
        {"tilesOutOfQueries", &RenderSettings::tilesOutOfQueries},
        {"emptyEffectsSkipped", &RenderSettings::emptyEffectsSkipped},
        {"distantEffectsThinned", &RenderSettings::distantEffectsThinned},
        {"solidsFlushed", &RenderSettings::solidsFlushed},
        {"skyAfterSolids", &RenderSettings::skyAfterSolids},
        {"solidsFrontToBack", &RenderSettings::solidsFrontToBack},
        {"trilinearFiltering", &RenderSettings::trilinearFiltering},
        {"skyFullSizeOnly", &RenderSettings::skyFullSizeOnly},
        {"colourClearSkipped", &RenderSettings::colourClearSkipped},
        {"shadowsBounded", &RenderSettings::shadowsBounded},
        {"effectsNearestMipmap", &RenderSettings::effectsNearestMipmap},
    };
    RenderSettings settings = profile;
    std::istringstream list(changes);
    std::string change;
    while (std::getline(list, change, ',')) {
        const std::string::size_type equals = change.find('=');
        const std::string name = change.substr(0, equals);
        const int value = equals == std::string::npos ? 1 : std::atoi(change.c_str() + equals + 1);
        bool known = false;
        for (const auto& entry : switches)
            if (name == entry.first) {
                settings.*entry.second = value != 0;
                known = true;
            }
        if (name == "solidsFlushFromTiles") {
            settings.solidsFlushFromTiles = value;
            known = true;
        }
        if (name == "squareGroupsFromTiles") {
            settings.squareGroupsFromTiles = value;
            known = true;
        }
        if (!known)
            throw std::string("no speed-up called \"" + name + "\"");
    }
    return settings;
}
#endif

// The frame with and without the cuts of the pixels' cost that change no pixel (the sky's fill and
// the shadows' bound), on top of the run's own settings; none in a build from before the boundary.
FramePasses::Cuts pixelCuts(const std::string& changes) {
#ifdef KORV_SPEED_UPS_IN_SCENE
    (void)changes;
    return nullptr;
#else
    return [changes](bool on) {
        SceneSpeedUps& speedUps = SceneContext::instance()->getSpeedUps();
        RenderSettings settings = changed(speedUps.getSettings(), changes);
        const RenderSettings profile = RenderSettings::forProfile(settings.profile);
        settings.skyFullSizeOnly = on && profile.skyFullSizeOnly;
        settings.colourClearSkipped = on && profile.colourClearSkipped;
        settings.shadowsBounded = on && profile.shadowsBounded;
        speedUps.configure(settings);
    };
#endif
}

// The most memory the process held at once (resident, in MB of 2^20 bytes).
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * values.size()));
    return values[at];
}

}  // namespace

int main(int argc, char** argv) {
    const bool passesMeasured = argc > 1 && std::string(argv[1]) == "--passes";
    if (passesMeasured) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::cerr << "Usage: game_play_bench [--passes] <level file> <route file> [seconds [settings]]\n";
        return 2;
    }
    std::ifstream routeFile(argv[2]);
    if (!routeFile) {
        std::cerr << "game_play_bench: cannot read the route " << argv[2] << "\n";
        return 1;
    }
    Route route;
    try {
        route = Route::read(routeFile);
    } catch (const std::string& error) {
        std::cerr << "game_play_bench: " << argv[2] << ": " << error << "\n";
        return 1;
    }
    const double seconds = argc > 3 ? std::atof(argv[3]) : 6.0;
    const std::string changes = argc > 4 ? argv[4] : "";
#ifdef KORV_SPEED_UPS_IN_SCENE
    if (!changes.empty()) {
        std::cerr << "game_play_bench: this build has no switch for its speed-ups\n";
        return 2;
    }
#else
    try {
        changed(RenderSettings(), changes);
    } catch (const std::string& error) {
        std::cerr << "game_play_bench: " << error << "\n";
        return 2;
    }
    if (!usePlayerFolders())
        return 1;
#endif
    // An error is reported on standard error only: no box waits for a click.
    setErrorBoxHandler([](const std::string&) {});
    PlayBenchApp app(argv[1], route, std::lround(seconds * 1000), changes, passesMeasured);
    const int status = runApplication(app);
    if (status != 0 || app.frameMs.empty()) {
        std::cerr << "game_play_bench: the run ended without timed frames (status " << status << ")\n";
        return 1;
    }
    const double median = percentile(app.frameMs, 0.5);
    std::printf(
        "level=%s tiles=%zu frames=%zu seconds=%.3f fps=%.2f median_ms=%.2f p95_ms=%.2f longest_ms=%.1f "
        "cpu_ms=%.2f peak_mb=%.1f flushes=%lu portal=%d settings=\"%s\"\n",
        argv[1], app.tiles, app.frameMs.size(), app.timedSeconds, app.frameMs.size() / app.timedSeconds,
        median, percentile(app.frameMs, 0.95), *std::max_element(app.frameMs.begin(), app.frameMs.end()),
        1000 * app.cpuSeconds / app.frameMs.size(), peakMegabytes(), app.flushes(), app.reachedPortal ? 1 : 0,
        app.settingsName().c_str());
    std::fputs(app.passes.table().c_str(), stdout);
    std::fflush(stdout);
    // Ogre, the sound device and the GL driver are left to the process's end.
    std::_Exit(0);
}
