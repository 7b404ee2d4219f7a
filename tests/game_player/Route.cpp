/*
 * Plays a Route against a PlayState one frame at a time and records what the tests check: deaths,
 * how long each sign was read, time away from save points, and how the follow camera sees the
 * player. frame() drives everything. It hands over each input whose time has come, advances the
 * screen one frame, moves the clock, then lets watchSigns and watchSight sample the new state, so
 * the watchers always see the state after the frame has run. The free functions find a campaign
 * level's route file, preferring one for the difficulty, and load the level on that difficulty to
 * make the screen a RouteRun plays on.
 */
#include "tests/game_player/Route.h"

#include "game/camera/FollowCamera.h"
#include "game/creatures/Creature.h"
#include "game/hud/EnergyDisplay.h"
#include "game/level/Level.h"
#include "game/pickups/TutorialSign.h"
#include "game/player/Player.h"
#include "game/screens/PlayState.h"
#include "game/tiles/Tile.h"
#include "tests/game_player/LevelFixture.h"
#include "tests/support/CampaignList.h"
#include "tests/support/OgreTestHarness.h"

#include <Ogre.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {

// For the trace: 1 for each flip platform that can be stood on, 0 for each that cannot.
std::string platformSides() {
    std::string sides;
    // Characters follow the level's tile order, so one position in the string stands for the same
    // platform in every trace line.
    for (Tile* tile : Level::instance()->getTiles())
        if (tile->isFlipPlatform() || tile->isLinkedFlipPlatform())
            sides += tile->canStand() ? '1' : '0';
    return sides;
}

// For the trace: where each creature is, x/y/z rounded.
std::string creaturePlaces() {
    std::string places;
    for (Creature* creature : Level::instance()->getCreatures())
        places += " (" + std::to_string(std::lround(creature->getX())) + "," +
                  std::to_string(std::lround(creature->getY())) + "," +
                  std::to_string(std::lround(creature->getZ())) + ")";
    return places;
}

// The route files of a level without their endings: routes/<level>.
std::string routeStem(const std::string& levelFile) {
    // The stem is everything before the last dot, so "level4.klf" gives ".../routes/level4". A
    // name without a dot is kept whole, because rfind returns npos.
    return std::string(KORV_SOURCE_DIR) + "/tests/game_player/routes/" +
           levelFile.substr(0, levelFile.rfind('.'));
}

}  // namespace

RouteRun::RouteRun(PlayState& screen, const Route& route, bool trace)
    : screen(screen), route(route), trace(trace) {
    // Signs are gathered once, here, in the level's pickup order, which signReadingTimes keeps.
    for (Pickup* pickup : Level::instance()->getPickups())
        if (auto* sign = dynamic_cast<TutorialSign*>(pickup))
            signs.push_back({sign});
}

bool RouteRun::reachedPortal() const {
    // The ending starts when the player enters the portal, and the level finishes after the
    // flight, so this is true through both phases while finished() covers only the second.
    return screen.isEnding() || screen.isLevelFinished();
}

bool RouteRun::finished() const {
    return screen.isLevelFinished();
}

void RouteRun::give(const RouteInput& input) {
    if (trace)
        std::cout << "t=" << clock / 1000.0 << " " << input.line << "\n";
    switch (input.kind) {
        case RouteInput::Press: screen.keyPressed(key(input.key)); break;
        case RouteInput::Release: screen.keyReleased(key(input.key)); break;
        // Press and release go in together before the frame runs, so the game gets both within one
        // frame.
        case RouteInput::Tap:
            screen.keyPressed(key(input.key));
            screen.keyReleased(key(input.key));
            break;
        case RouteInput::Turn: screen.mouseMoved(mouseMove(input.turn)); break;
        // A left press with no mouse movement and no matching release.
        case RouteInput::Throw: screen.mousePressed(mouseMove(0), OIS::MB_Left); break;
    }
}

void RouteRun::frame(double lengthMs) {
    // Every input due by the frame's start is given, several at once if needed, and this relies on
    // inputs being in time order. With 40 ms frames, an input at 50 ms is given before the frame
    // that starts at 80 ms.
    while (next < route.inputs.size() && route.inputs[next].timeMs <= clock)
        give(route.inputs[next++]);
    // The screen takes the frame length in seconds.
    screen.frameStarted(korvtest::frameEvent(static_cast<float>(lengthMs / 1000)));
    clock += lengthMs;
    watchSigns();
    watchSight(lengthMs);
    Player* player = screen.getPlayer();
    // Tiles are 16 units apart and the player's position is rounded to the nearest one: x=40 gives
    // 2.5, which lround makes column 3.
    const int column = static_cast<int>(std::lround(player->getX() / 16));
    const int row = static_cast<int>(std::lround(player->getZ() / 16));
    Tile* ground = Level::instance()->getTileMap().at(column, row);
    // The clock counts as on a save point only while the player is alive; at() may return null,
    // off the map.
    if (ground && ground->isSavePoint() && !player->isDead())
        lastOnSaveMs = clock;
    // lastOnSaveMs starts at 0, so the start counts as a save point and the stretch runs from
    // there.
    longestAwayMs = std::max(longestAwayMs, clock - lastOnSaveMs);
    if (trace && !screen.isEnding())
        std::cout << "t=" << clock / 1000.0 << " x=" << player->getX() << " y=" << player->getY()
                  << " z=" << player->getZ() << " energy=" << player->getEnergyDisplay()->getCount()
                  << " left=" << player->getKeyItemsLeft() << "/" << player->getDemonsLeft()
                  << (Level::instance()->isGoldBirdFound() ? " gold" : "")
                  << (player->isDead() ? " dead" : "") << " platforms=" << platformSides() << " creatures"
                  << creaturePlaces() << "\n";
    // dead counts every dead frame, but the post-increment means the fall message is written only
    // on the first.
    if (player->isDead() && dead++ == 0)
        fall = "fell at t=" + std::to_string(clock / 1000.0) + " x=" + std::to_string(player->getX()) +
               " z=" + std::to_string(player->getZ());
}

void RouteRun::watchSigns() {
    for (SignWatch& watch : signs) {
        // A sign is disarmed while the player is within its reach.
        const bool within = !watch.sign->isArmed();
        // Only the first visit counts: enteredMs is set once, and leftMs is set once on the first
        // frame the sign is armed again after that.
        if (within && watch.enteredMs < 0)
            watch.enteredMs = clock;
        if (!within && watch.enteredMs >= 0 && watch.leftMs < 0)
            watch.leftMs = clock;
    }
}

const char* RouteRun::nameOf(ViewPart part) {
    // Any part other than Feet or Head is named as the cell ahead.
    return part == Feet ? "the feet" : part == Head ? "the head" : "the cell ahead";
}

void RouteRun::watchSight(double lengthMs) {
    // Wall and pitch checks go on through the portal flight, until finished(); visibility is
    // counted only until reachedPortal().
    if (finished())
        return;
    const FollowCamera* camera = Level::instance()->getCamera();
    const Ogre::Vector3 eye = camera->eyePosition();
    const Ogre::Camera* lens = camera->getCamera();
    if (camera->getLineOfSight().isInside(eye))
        ++insideWall;
    // Pitch is positive when looking down. A view direction with y=-0.5 gives asin(0.5), which is
    // 30 degrees.
    const double pitch = Ogre::Radian(std::asin(-lens->getDerivedDirection().y)).valueDegrees();
    steepest = std::max(steepest, pitch);
    // The rate is in degrees per second: a 2 degree change over a 40 ms frame gives 50. The first
    // frame only seeds lastPitch.
    if (pitchSeen)
        fastestPitchTurn = std::max(fastestPitchTurn, std::abs(pitch - lastPitch) * 1000 / lengthMs);
    lastPitch = pitch;
    pitchSeen = true;
    if (reachedPortal())
        return;

    ++watched;
    const FollowCamera::ViewPoints points = camera->viewPoints();
    // A point shows if it is inside the camera's frustum and every wall on the line from the eye
    // to it is faded.
    auto shows = [&](const Ogre::Vector3& point) {
        if (!lens->isVisible(point))
            return false;
        for (size_t wall : camera->getLineOfSight().blockersOn(eye, point))
            if (!camera->getWallFade().isFaded(wall))
                return false;
        return true;
    };
    const std::vector<Ogre::Vector3>* parts[] = {&points.feet, &points.head, &points.ahead};
    for (int part = Feet; part <= Ahead; ++part) {
        PartWatch& watch = view[part];
        // all_of is true for an empty list of points, so a part with no points counts as showing.
        if (std::all_of(parts[part]->begin(), parts[part]->end(), shows)) {
            ++watch.showing;
            watch.hiddenRun = 0;
            continue;
        }
        // The post-increment is zero only on the first hidden frame of a run, so where the run
        // began is written once per run.
        if (watch.hiddenRun++ == 0) {
            const Ogre::Vector3 feet = points.feet[1];
            std::ostringstream where;
            where << "t=" << clock / 1000.0 << " s, the player at x=" << feet.x << " y=" << feet.y
                  << " z=" << feet.z << ", the camera at x=" << eye.x << " y=" << eye.y << " z=" << eye.z;
            watch.hiddenRunStart = where.str();
        }
        // The longest run keeps the start it was found with, and a later run of equal length does
        // not replace it.
        if (watch.hiddenRun > watch.longestHiddenRun) {
            watch.longestHiddenRun = watch.hiddenRun;
            watch.longestHiddenStart = watch.hiddenRunStart;
        }
    }
}

std::string RouteRun::longestHiddenStretch(ViewPart part) const {
    const PartWatch& watch = view[part];
    if (watch.longestHiddenRun == 0)
        return "never hidden";
    return std::to_string(watch.longestHiddenRun) + " frames from " + watch.longestHiddenStart;
}

std::vector<double> RouteRun::signReadingTimes() const {
    std::vector<double> times;
    for (const SignWatch& watch : signs)
        if (watch.enteredMs >= 0)
            times.push_back(((watch.leftMs < 0 ? clock : watch.leftMs) - watch.enteredMs) / 1000.0);
    return times;
}

double RouteRun::longestStretchSinceSave() const {
    return longestAwayMs / 1000.0;
}

std::vector<std::string> campaignLevels() {
    return korvtest::campaignListNames(std::string(KORV_SOURCE_DIR) + "/data/levels/Campaign/campaign.maps");
}

const char* difficultyName(int difficulty) {
    // Any value other than 1 or 2 is named hard.
    return difficulty == 1 ? "easy" : difficulty == 2 ? "medium" : "hard";
}

Route campaignRoute(const std::string& levelFile, int difficulty) {
    const std::string stem = routeStem(levelFile);
    // A route for the difficulty wins: "level4.klf" on difficulty 2 tries
    // routes/level4.medium.route before routes/level4.route. If neither opens, a std::string is
    // thrown.
    std::ifstream own(stem + "." + difficultyName(difficulty) + ".route");
    if (own)
        return Route::read(own);
    std::ifstream in(stem + ".route");
    if (!in)
        throw std::string("no route " + stem + ".route");
    return Route::read(in);
}

std::unique_ptr<PlayState> playCampaignLevel(const std::string& levelFile, int difficulty) {
    Level* level = Level::instance();
    // Level is a single shared instance, so it is cleared of the previous level before loading.
    level->clear();
    level->setDifficulty(static_cast<std::uint16_t>(difficulty));
    // The data path is relative, so this depends on the working directory.
    level->load("../data/levels/Campaign/" + levelFile, true);
    auto screen = std::make_unique<PlayState>();
    screen->enter(nullptr);
    return screen;
}

std::string levelTestName(const std::string& levelFile) {
    // Every character that is not a letter or digit becomes an underscore: "level-4.klf" gives
    // "level_4".
    std::string name = levelFile.substr(0, levelFile.rfind('.'));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}
