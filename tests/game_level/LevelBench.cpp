// Level loading and drawing speed for 32 x 32, 64 x 64 and 128 x 128 tile levels, beside bare Ogre
// drawing the same entities in the same run. Not a test; run under a display from build/bin:
//   ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" ../tests/game_level_bench

#include "game/level/Level.h"
#include "game/scene/SceneContext.h"
#include "game/tiles/Tile.h"
#include "tests/game_level/LevelTestSupport.h"
#include "tests/support/OgreTestHarness.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <vector>

namespace {
// A mix like a played level: mostly floor, some platforms, walls with torches, a few pads.
const int Mix[20] = {4, 4, 4, 2, 2, 3, 6, 7, 4, 13, 4, 16, 17, 19, 4, 2, 10, 11, 9, 5};

std::string levelFile(int size) {
    const std::string path = korvtest::OgreTestHarness::scratchDir() + "/bench_" + std::to_string(size) + ".klf";
    std::ofstream out(path, std::ios::binary);
    out << "medalTime: 300\r\nmusic: level_meadow.ogg\r\nenvironment: EarthDay\r\nrain: 0\r\n\r\nblocks:\r\n";
    out << "0 0 0 0 \r\n";
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
            if (row || column)
                out << "0 " << column << ' ' << row << ' ' << Mix[(column * 7 + row * 13) % 20] << " \r\n";
    return path;
}

Level* level() {
    korvtest::OgreTestHarness::instance();
    return Level::instance();
}

// Looks down over the whole level.
void aimCamera(int size) {
    const Ogre::Vector3 centre(size * 8.0f, 0, size * 8.0f);
    leveltest::lookFrom(centre + Ogre::Vector3(0, size * 14.0f, size * 9.0f), centre);
}

void loadTime(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const std::string path = levelFile(size);
    Level* l = level();
    l->clear();
    for (auto _ : state) {
        l->load(path, false);
        state.PauseTiming();
        state.counters["tiles"] = static_cast<double>(l->getTiles().size());
        l->clear();
        state.ResumeTiming();
    }
}

void levelFrames(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Level* l = level();
    l->clear();
    l->load(levelFile(size), false);
    l->setupEnvironment();
    aimCamera(size);
    korvtest::OgreTestHarness::instance().renderFrames(2);
    const auto tiles = l->getTiles();
    for (auto _ : state) {
        for (Tile* tile : tiles)
            tile->update(korvtest::frameEvent(1.0f / 60));
        korvtest::OgreTestHarness::instance().renderFrames(1);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    l->clear();
}

// The same tile entities, placed straight into the scene: no particles, lights, sky or updates.
void bareOgreFrames(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Level* l = level();
    l->clear();
    l->load(levelFile(size), false);
    struct Placed {
        std::string mesh;
        Ogre::Vector3 position;
        Ogre::Quaternion orientation;
    };
    std::vector<Placed> placed;
    for (Tile* tile : l->getTiles())
        placed.push_back({tile->getEntity()->getMesh()->getName(), tile->getNode()->getPosition(),
                          tile->getNode()->getOrientation()});
    l->clear();
    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    scene->setAmbientLight(Ogre::ColourValue(0.6f, 0.6f, 0.6f));
    for (const Placed& p : placed) {
        Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(p.position, p.orientation);
        node->attachObject(scene->createEntity(p.mesh));
    }
    aimCamera(size);
    korvtest::OgreTestHarness::instance().renderFrames(2);
    for (auto _ : state)
        korvtest::OgreTestHarness::instance().renderFrames(1);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    SceneContext::instance()->destroyScene();
}
}  // namespace

BENCHMARK(loadTime)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(levelFrames)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(bareOgreFrames)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

BENCHMARK_MAIN();
