// How much the scene's optimisations save, and how long a level takes to load. Not a test; run
// under a display from build/bin:
//   ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" ../tests/game_level_bench [rounds [level [parts]]]
// (rounds: 5 by default; level: bench only the levels whose label holds this text, e.g. "128x128",
// "" for all; parts: any of "player", "load" and "frames", joined by commas, all by default).
//
// Every level is built once and dressed as the play screen dresses it: sky, clouds, sun, stencil
// shadows, every tile light and effect, and the player with the follow camera attached. The
// variants are then switched in place on that one scene and timed in rounds, each round taking
// "off" and "optimised" back to back and the others in a rotated order, so that a machine shared
// with others slows them all alike. A frame is one update of every tile and one rendered frame.
// Speed-ups are medians of the per-round ratios; min and median are over the rounds' mean frame
// times. Each level and camera is also drawn once with the speed-ups and once without, to show how
// far the pictures differ. "Optimised" is what the game chooses for the renderer in use (the
// profile, named at the top; KORVANTH_RENDERER_PROFILE forces one); the other variants switch the
// speed-ups on one by one. The player's update is timed on every level too: it should not grow with
// the level. Markdown tables go to the standard output, progress to the standard error.

#include "game/camera/FollowCamera.h"
#include "game/core/ConfigReader.h"
#include "game/hud/MessageDisplay.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/scene/SceneContext.h"
#include "game/screens/ScreenOverlays.h"
#include "game/tiles/Tile.h"
#include "tests/game_level/LevelTestSupport.h"
#include "tests/support/CampaignList.h"
#include "tests/support/OgreTestHarness.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreParticleSystemManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// The scene's speed-ups, by the tables' names.
struct SpeedUp {
    bool RenderSettings::*on;
    const char* name;
};
const SpeedUp SpeedUps[] = {
    {&RenderSettings::staticBatch, "static batch"},
    {&RenderSettings::squareGroups, "groups of squares"},
    {&RenderSettings::fixedEffectBounds, "fixed particle bounds"},
    {&RenderSettings::hiddenEffectsFrozen, "freezing hidden effects"},
    {&RenderSettings::tilesOutOfQueries, "shadow search passing over the tiles"},
    {&RenderSettings::emptyEffectsSkipped, "skipping empty effects"},
    {&RenderSettings::solidsFlushed, "flushing the solids"},
    {&RenderSettings::skyAfterSolids, "the sky after the solids"},
    {&RenderSettings::solidsFrontToBack, "the solids front to back"},
};

// The speed-ups switched together or alone. The last, "optimised", is the renderer profile's own.
struct Variant {
    const char* name;
    std::vector<bool RenderSettings::*> on;
};
const Variant Variants[] = {
    {"off", {}},
    {"static batch", {&RenderSettings::staticBatch}},
    {"batch + groups", {&RenderSettings::staticBatch, &RenderSettings::squareGroups}},
    {"fixed bounds", {&RenderSettings::fixedEffectBounds}},
    {"bounds + freeze", {&RenderSettings::fixedEffectBounds, &RenderSettings::hiddenEffectsFrozen}},
    {"shadow search", {&RenderSettings::tilesOutOfQueries}},
    {"empty effects", {&RenderSettings::emptyEffectsSkipped}},
    {"solids flush", {&RenderSettings::solidsFlushed}},
    {"sky late", {&RenderSettings::skyAfterSolids}},
    {"front to back", {&RenderSettings::solidsFrontToBack}},
    {"optimised", {}},
};
const int VariantCount = sizeof(Variants) / sizeof(Variants[0]);

// What the game chose for the renderer at start-up.
RenderSettings profileSettings;

RenderSettings settingsOf(const Variant& v) {
    if (&v == &Variants[VariantCount - 1])
        return profileSettings;
    RenderSettings settings = RenderSettings::none(profileSettings.profile);
    settings.solidsFlushFromTiles = profileSettings.solidsFlushFromTiles;
    settings.squareGroupsFromTiles = profileSettings.squareGroupsFromTiles;
    for (bool RenderSettings::*on : v.on)
        settings.*on = true;
    return settings;
}

// The names of the optimisations that are switched off, joined for the tables; "nothing" if none.
std::string switchedOff(std::initializer_list<std::pair<bool, const char*>> optimisations) {
    std::string out;
    for (const auto& optimisation : optimisations)
        if (!optimisation.first)
            out += (out.empty() ? "" : ", ") + std::string(optimisation.second);
    return out.empty() ? "nothing" : out;
}

std::string leavesOut(const Variant& v) {
    const RenderSettings settings = settingsOf(v);
    std::string out;
    for (const SpeedUp& speedUp : SpeedUps)
        if (!(settings.*speedUp.on))
            out += (out.empty() ? "" : ", ") + std::string(speedUp.name);
    return out.empty() ? "nothing" : out;
}

// Block mixes, cycled over the cells; -1 leaves a cell empty. Dense: every cell a tile, many torch
// pillars, fires and pads, the old benchmark's mix. Realistic: the kinds in the proportions of the
// campaign levels (half of the tiles ground, a pad every 60 tiles), with a third of the cells empty.
const std::vector<int> DenseMix = {4, 4, 4, 2, 2, 3, 6, 7, 4, 13, 4, 16, 17, 19, 4, 2, 10, 11, 9, 5};
const std::vector<int> RealisticMix = {4,  -1, 4,  6, 4,  -1, 7,  4,  9,  -1, 4,  17, 4, -1, 8,
                                       4,  2,  -1, 4, 13, 4,  -1, 19, 4,  7,  -1, 4,  6, 4,  -1,
                                       4,  10, 4,  9, -1, 4,  11, 4,  -1, 20, 4,  -1, 7, 4,  16,
                                       -1, 4,  6,  4, -1, 5,  4,  -1, 21, 4,  -1, 3,  4, -1, 8};

struct Stats {
    std::vector<double> values;
    double min() const { return *std::min_element(values.begin(), values.end()); }
    double median() const {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A square level of the given size with the start pad in its middle.
std::string levelFile(int size, const std::vector<int>& mix, const std::string& label) {
    const std::string path =
        korvtest::OgreTestHarness::scratchDir() + "/bench_" + label + "_" + std::to_string(size) + ".klf";
    std::ofstream out(path, std::ios::binary);
    out << "medalTime: 300\r\nmusic: level_meadow.ogg\r\nenvironment: EarthDay\r\nrain: 0\r\n"
        << "startingAmmoEasy: 5\r\nstartingAmmoMedium: 3\r\nstartingAmmoHard: 1\r\n\r\nblocks:\r\n";
    const int middle = size / 2;
    out << "0 " << middle << ' ' << middle << " 0 \r\n";
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
            const int kind = mix[(column * 7 + row * 13) % mix.size()];
            if (kind >= 0 && (row != middle || column != middle))
                out << "0 " << column << ' ' << row << ' ' << kind << " \r\n";
        }
    return path;
}

Level* level() {
    korvtest::OgreTestHarness::instance();
    return Level::instance();
}

// The player of the last load: the play screen's to delete, so here the benchmark's.
Player* loadedPlayer = nullptr;

void loadLevel(const std::string& path) {
    level()->load(path, false);
    loadedPlayer = level()->getPlayer();
}

void clearLevel() {
    if (loadedPlayer) {
        delete loadedPlayer;
        loadedPlayer = nullptr;
        MessageDisplay::instance()->createOverlay(ScreenOverlays::fitCaption);
    }
    level()->clear();
}

void apply(const Variant& v) {
    leveltest::speedUps().configure(settingsOf(v));
}

// One frame as the play screen makes it, without the player's input and the creatures' moves.
void frame(const std::vector<Tile*>& tiles, float dt) {
    for (Tile* tile : tiles)
        tile->update(korvtest::frameEvent(dt));
    korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::FrameStep);
}

// Mean frame time in ms over at least 3 frames and a quarter of a second.
double timeFrames(const std::vector<Tile*>& tiles) {
    const Clock::time_point start = Clock::now();
    int frames = 0;
    double elapsed = 0;
    do {
        frame(tiles, 1.0f / 60);
        ++frames;
        elapsed = millisecondsSince(start);
    } while (frames < 3 || elapsed < 250);
    return elapsed / frames;
}

void useFollowCamera() {
    Level* l = level();
    l->getCamera()->attach(l->getPlayer());
}

// Looks down over the whole level from above one side.
void useOverview() {
    Ogre::Camera* camera = SceneContext::instance()->getCamera();
    if (Ogre::SceneNode* parent = camera->getParentSceneNode())
        parent->detachObject(camera);
    // The follow camera placed the camera itself behind the player; left so, it would look past the
    // level from the overview's node.
    camera->setPosition(Ogre::Vector3::ZERO);
    camera->setOrientation(Ogre::Quaternion::IDENTITY);
    Ogre::AxisAlignedBox bounds;
    for (Tile* tile : level()->getTiles())
        bounds.merge(tile->getNode()->getPosition());
    const Ogre::Vector3 centre = bounds.getCenter();
    const float size = std::max({bounds.getSize().x, bounds.getSize().z, 64.0f});
    leveltest::lookFrom(centre + Ogre::Vector3(0, size * 0.9f, size * 0.6f), centre);
}

struct Camera {
    const char* name;
    void (*use)();
};
const Camera Cameras[] = {{"follow", useFollowCamera}, {"overview", useOverview}};

struct FrameRow {
    std::string level;
    size_t tiles;
    std::string camera;
    Stats variants[VariantCount];
    Stats speedUp;  // off over optimised, per round
    // Per cent of the pixels the optimised picture changes, and what drawing "off" twice changes.
    double pictureChanged;
    double pictureNoise;
};

// One frame in which no tile moves, read back as RGBA bytes.
std::vector<std::uint8_t> picture(const std::vector<Tile*>& tiles) {
    frame(tiles, 0);
    return leveltest::windowPixels();
}

// Draws the scene without the speed-ups, with them, and without them again, the tile effects hidden
// (their particles are random). The clouds and the player's pose move on with the clock between any
// two frames; the second "off" picture shows how much that alone changes.
void comparePictures(const std::vector<Tile*>& tiles, FrameRow& row) {
    std::vector<std::pair<Ogre::MovableObject*, bool>> effects;
    for (const auto& entry : SceneContext::instance()->getSceneManager()->getMovableObjects(
             Ogre::ParticleSystemFactory::FACTORY_TYPE_NAME)) {
        effects.emplace_back(entry.second, entry.second->getVisible());
        entry.second->setVisible(false);
    }
    apply(Variants[0]);
    const std::vector<std::uint8_t> off = picture(tiles);
    apply(Variants[VariantCount - 1]);
    row.pictureChanged = leveltest::percentChanged(off, picture(tiles));
    apply(Variants[0]);
    row.pictureNoise = leveltest::percentChanged(off, picture(tiles));
    for (const auto& effect : effects)
        effect.first->setVisible(effect.second);
}

FrameRow benchFrames(const std::string& label, const std::string& path, const Camera& camera, int rounds) {
    clearLevel();
    Level* l = level();
    l->setDifficulty(1);
    loadLevel(path);
    l->setupEnvironment();
    l->getPlayer()->getEntity()->setCastShadows(true);
    camera.use();
    const std::vector<Tile*> tiles = l->getTiles();
    // Let every effect grow to its steady state (the longest lives 2.5 s) before any timing.
    apply(Variants[0]);
    const Clock::time_point start = Clock::now();
    while (millisecondsSince(start) < 3000)
        frame(tiles, 1.0f / 60);

    FrameRow row{label, tiles.size(), camera.name, {}, {}, 0, 0};
    comparePictures(tiles, row);
    for (int round = 0; round < rounds; ++round) {
        double times[VariantCount];
        // "off" and "optimised" are timed back to back, first one then the other, so the load of a
        // shared machine, which drifts over seconds, tilts their ratio as little as it can; the
        // other variants follow in a rotated order.
        std::vector<int> order = {round % 2 ? VariantCount - 1 : 0, round % 2 ? 0 : VariantCount - 1};
        for (int i = 0; i < VariantCount - 2; ++i)
            order.push_back(1 + (round + i) % (VariantCount - 2));
        for (const int v : order) {
            apply(Variants[v]);
            for (int warm = 0; warm < 2; ++warm)
                frame(tiles, 1.0f / 60);
            times[v] = timeFrames(tiles);
            row.variants[v].values.push_back(times[v]);
        }
        row.speedUp.values.push_back(times[0] / times[VariantCount - 1]);
        std::cerr << label << ' ' << camera.name << " round " << round + 1 << ": off " << times[0]
                  << " ms, optimised " << times[VariantCount - 1] << " ms\n";
    }
    apply(Variants[VariantCount - 1]);
    clearLevel();
    return row;
}

// What a load can leave out: keeping parsed settings files, and building the static batch.
struct LoadVariant {
    const char* name;
    bool caching;
    bool staticScenery;
};
const LoadVariant LoadVariants[] = {
    {"off", false, false},
    {"kept files", true, false},
    {"optimised", true, true},
};
const int LoadVariantCount = sizeof(LoadVariants) / sizeof(LoadVariants[0]);

std::string leavesOut(const LoadVariant& v) {
    return switchedOff({{v.caching, "kept settings files"}, {v.staticScenery, "static batch"}});
}

struct LoadRow {
    std::string level;
    size_t tiles;
    Stats variants[LoadVariantCount];
    Stats speedUp;     // off over optimised, per round
    Stats batchBuild;  // what the optimised load leaves to the frames after it
};

LoadRow benchLoad(const std::string& label, const std::string& path, int rounds) {
    Level* l = level();
    LoadRow row{label, 0, {}, {}, {}};
    for (int round = 0; round < rounds; ++round) {
        double times[LoadVariantCount];
        for (int i = 0; i < LoadVariantCount; ++i) {
            const int v = (round + i) % LoadVariantCount;
            clearLevel();
            ConfigReader::setCaching(LoadVariants[v].caching);
            const bool staticBatch = LoadVariants[v].staticScenery;
            leveltest::switchSpeedUps([staticBatch](RenderSettings& s) { s.staticBatch = staticBatch; });
            const Clock::time_point start = Clock::now();
            loadLevel(path);
            times[v] = millisecondsSince(start);
            row.variants[v].values.push_back(times[v]);
            row.tiles = l->getTiles().size();
            if (LoadVariants[v].staticScenery) {
                const Clock::time_point built = Clock::now();
                leveltest::scenery().buildAll();
                row.batchBuild.values.push_back(millisecondsSince(built));
            }
        }
        row.speedUp.values.push_back(times[0] / times[LoadVariantCount - 1]);
    }
    clearLevel();
    ConfigReader::setCaching(true);
    leveltest::speedUps().configure(profileSettings);
    return row;
}

// The player's update as the play screen steps it, the player standing on its start pad: how long
// finding the tiles round it takes on a level of this size.
struct PlayerRow {
    std::string level;
    size_t tiles;
    Stats microseconds;  // per update, over a round's updates
};

PlayerRow benchPlayer(const std::string& label, const std::string& path, int rounds) {
    const int updates = 1000;
    clearLevel();
    Level* l = level();
    l->setDifficulty(1);
    loadLevel(path);
    Player* player = l->getPlayer();
    PlayerRow row{label, l->getTiles().size(), {}};
    for (int warm = 0; warm < 10; ++warm)
        player->update(korvtest::frameEvent(1.0f / 60));
    for (int round = 0; round < rounds; ++round) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < updates; ++i)
            player->update(korvtest::frameEvent(1.0f / 60));
        row.microseconds.values.push_back(1000 * millisecondsSince(start) / updates);
    }
    clearLevel();
    return row;
}

void printPlayerTable(const std::vector<PlayerRow>& rows, int rounds) {
    std::printf(
        "\nPlayer update in us (min / median of %d rounds of 1000 updates, standing on its start pad):\n\n"
        "| level | tiles | update |\n|---|---|---|\n",
        rounds);
    for (const PlayerRow& row : rows)
        std::printf("| %s | %zu | %.2f / %.2f |\n", row.level.c_str(), row.tiles, row.microseconds.min(),
                    row.microseconds.median());
}

// The table of what each variant leaves out, and the variants' column heads of the next table.
template <typename V, size_t N>
void printVariants(const char* what, int rounds, const V (&variants)[N], const char* firstHeads) {
    std::printf("\n%s in ms (min / median of %d rounds) and what each variant leaves out:\n\n", what, rounds);
    std::printf("| variant | leaves out |\n|---|---|\n");
    for (const V& v : variants)
        std::printf("| %s | %s |\n", v.name, leavesOut(v).c_str());
    std::printf("\n%s", firstHeads);
    for (const V& v : variants)
        std::printf(" %s |", v.name);
}

void printFrameTables(const std::vector<FrameRow>& rows, int rounds) {
    printVariants("Frame time", rounds, Variants, "| level | tiles | camera |");
    std::printf(" speed-up (median, min) |\n|---|---|---|");
    for (int i = 0; i <= VariantCount; ++i)
        std::printf("---|");
    std::printf("\n");
    for (const FrameRow& row : rows) {
        std::printf("| %s | %zu | %s |", row.level.c_str(), row.tiles, row.camera.c_str());
        for (const Stats& s : row.variants)
            std::printf(" %.1f / %.1f |", s.min(), s.median());
        std::printf(" %.2fx (%.2fx) |\n", row.speedUp.median(), row.speedUp.min());
    }
    std::printf(
        "\nPictures: per cent of the pixels that differ by more than 5%% from \"off\" (tile effects "
        "hidden; \"off again\" is what the moving clouds and player change on their own):\n\n"
        "| level | camera | optimised | off again |\n|---|---|---|---|\n");
    for (const FrameRow& row : rows)
        std::printf("| %s | %s | %.2f | %.2f |\n", row.level.c_str(), row.camera.c_str(), row.pictureChanged,
                    row.pictureNoise);
}

void printLoadTable(const std::vector<LoadRow>& rows, int rounds) {
    printVariants("Load time", rounds, LoadVariants, "| level | tiles |");
    std::printf(
        " us per tile (optimised) | speed-up (median, min) | batch built in later frames |\n|---|---|");
    for (int i = 0; i <= LoadVariantCount + 2; ++i)
        std::printf("---|");
    std::printf("\n");
    for (const LoadRow& row : rows) {
        std::printf("| %s | %zu |", row.level.c_str(), row.tiles);
        for (const Stats& s : row.variants)
            std::printf(" %.1f / %.1f |", s.min(), s.median());
        std::printf(" %.1f | %.2fx (%.2fx) | %.1f / %.1f |\n",
                    1000 * row.variants[LoadVariantCount - 1].median() / std::max<size_t>(row.tiles, 1),
                    row.speedUp.median(), row.speedUp.min(), row.batchBuild.min(), row.batchBuild.median());
    }
}
}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string only = argc > 2 ? argv[2] : "";
    const std::string parts = argc > 3 ? argv[3] : "player,load,frames";
    const auto wanted = [&](const char* part) { return parts.find(part) != std::string::npos; };
    try {
        struct Bench {
            std::string label;
            std::string path;
        };
        std::vector<Bench> levels;
        for (int size : {32, 64, 128}) {
            const std::string side = std::to_string(size) + "x" + std::to_string(size);
            levels.push_back({side + " realistic", levelFile(size, RealisticMix, "realistic")});
            levels.push_back({side + " dense", levelFile(size, DenseMix, "dense")});
        }
        for (const std::string& name : korvtest::campaignListNames("../data/levels/Campaign/campaign.maps"))
            levels.push_back({"campaign " + name, "../data/levels/Campaign/" + name});
        levels.erase(std::remove_if(levels.begin(), levels.end(),
                                    [&](const Bench& b) { return b.label.find(only) == std::string::npos; }),
                     levels.end());

        profileSettings = leveltest::speedUps().getSettings();
        std::printf("Renderer: %s; profile: %s (the solids flush on levels of %d tiles or more).\n",
                    profileSettings.renderer.c_str(), nameOf(profileSettings.profile),
                    profileSettings.solidsFlushFromTiles);

        if (wanted("player")) {
            std::vector<PlayerRow> players;
            for (const Bench& b : levels)
                players.push_back(benchPlayer(b.label, b.path, rounds));
            printPlayerTable(players, rounds);
            std::fflush(stdout);
        }
        if (wanted("load")) {
            std::vector<LoadRow> loads;
            for (const Bench& b : levels)
                loads.push_back(benchLoad(b.label, b.path, rounds));
            printLoadTable(loads, rounds);
            std::fflush(stdout);
        }
        if (wanted("frames")) {
            std::vector<FrameRow> frames;
            for (const Bench& b : levels)
                for (const Camera& camera : Cameras)
                    frames.push_back(benchFrames(b.label, b.path, camera, rounds));
            printFrameTables(frames, rounds);
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
