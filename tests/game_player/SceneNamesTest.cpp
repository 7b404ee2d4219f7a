// Every kind of object the game names, many of each in one scene: a name met twice would end the
// game with Ogre's error.
#include "game/camera/FollowCamera.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/player/Projectile.h"
#include "game/scene/SceneNames.h"
#include "game/scene/SceneContext.h"
#include "game/render/TileEntity.h"
#include "game/tiles/Tile.h"
#include "tests/game_player/LevelFixture.h"
#include "tests/support/OgreTestHarness.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace {

using SceneNames::Kind;

// With words apart and free of the separator, "<word>#<number>" of two kinds can never be equal,
// whatever the numbers grow to.
TEST(SceneNameWords, EveryKindHasAWordOfItsOwnWithoutTheSeparator) {
    std::set<std::string> words;
    for (int k = 0; k < static_cast<int>(Kind::Count); ++k) {
        const std::string word = SceneNames::word(static_cast<Kind>(k));
        EXPECT_FALSE(word.empty()) << k;
        EXPECT_EQ(word.find(SceneNames::Separator), std::string::npos) << word;
        EXPECT_TRUE(words.insert(word).second) << word;
    }
    EXPECT_EQ(SceneNames::numbered(Kind::GatePortal, 20), "portalParticles#20");
    EXPECT_EQ(SceneNames::numbered(Kind::PortalFlash, 0), "portalParticles2#0");
}

class ManyOfEachKind : public LevelFixture {};

TEST_F(ManyOfEachKind, LiveTogetherInOneScene) {
    const int Many = 21;
    // Every tile kind on a column of its own, every creature, pickup, sign and trigger beside them;
    // row i holds the i-th of each.
    std::ostringstream blocks;
    for (int i = 0; i < Many; ++i) {
        for (int kind = 0; kind <= 24; ++kind)
            blocks << "0 " << kind << ' ' << i << ' ' << kind << "\r\n";
        for (int creature : {0, 1, 2, 4})
            blocks << "1 " << 30 + creature << ' ' << i << ' ' << creature << " 0 2\r\n";
        for (int pickup : {0, 1, 2})
            blocks << "2 " << 400 + 10 * pickup << ' ' << 10 * i << ' ' << pickup << "\r\n";
        blocks << "3 " << 2500 << ' ' << 50 * i << " 0 1 0\r\n";
        blocks << "4 " << 500 << ' ' << 10 * i << " 0 0 level_night.ogg\r\n";
    }
    ASSERT_NO_THROW(load(writeLevel("many_of_each_kind", blocks.str())));
    ASSERT_NO_THROW(level->setupEnvironment());

    // Birds and demon fireballs, and a portal flight (with its flash on a gate) for each.
    std::vector<std::unique_ptr<Projectile>> birds;
    std::vector<std::unique_ptr<FollowCamera>> flights;
    Tile* gate = nullptr;
    for (Tile* tile : level->getTiles())
        if (tile->isGate())
            gate = tile;
    ASSERT_NE(gate, nullptr);
    for (int i = 0; i < Many; ++i) {
        ASSERT_NO_THROW(
            birds.push_back(std::make_unique<Projectile>(level, 0, 0, 0, level->getTiles(), 0, 0)));
        ASSERT_NO_THROW(
            birds.push_back(std::make_unique<Projectile>(level, 0, 0, 0, level->getTiles(), 0, 1)));
        flights.push_back(std::make_unique<FollowCamera>());
        flights.back()->attach(player);
        flights.back()->startPortalTransition(Ogre::Vector3(gate->getX(), 15, gate->getZ()),
                                              gate->getNode()->getOrientation(), gate->getNode());
        ASSERT_NO_THROW(flights.back()->update(korvtest::frameEvent(2.0f))) << "flight " << i;
    }
    ASSERT_NO_THROW(korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::FrameStep));

    // How many objects of each kind the scene holds.
    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    std::map<std::string, int> perWord;
    for (const char* type : {"Entity", "ParticleSystem", "Light"})
        for (const auto& entry : scene->getMovableObjects(type))
            ++perWord[entry.first.substr(0, entry.first.rfind(SceneNames::Separator))];
    for (const auto& entry : scene->getMovableObjects(TileEntity::TypeName))
        ++perWord[entry.first.substr(0, entry.first.rfind(SceneNames::Separator))];
    // One player, one set of clouds, the player's energy icons (overlay elements) and the tufts of
    // the grounds that drew the stalactite mesh come in smaller numbers; the rest come by the
    // level's lines or by what was thrown and flown.
    const std::set<Kind> few = {Kind::Dust, Kind::Cloud, Kind::EnergyIcon, Kind::TileAlpha};
    for (int k = 0; k < static_cast<int>(Kind::Count); ++k) {
        const Kind kind = static_cast<Kind>(k);
        if (!few.count(kind))
            EXPECT_GE(perWord[SceneNames::word(kind)], Many) << SceneNames::word(kind);
    }
    EXPECT_EQ(perWord["DustParticle"], 2);
    EXPECT_EQ(perWord["CloudEntity"], 8);

    birds.clear();
    flights.clear();
}

}  // namespace
