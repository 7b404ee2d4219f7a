// A level file loaded into the real Ogre scene: names, meshes, positions, yaw, lights, environment,
// music, clearing, and campaign progression.

#include "tests/game_level/LevelTestSupport.h"
#include "tests/support/LogCapture.h"

#include "common/BlockKinds.h"
#include "game/pickups/Pickup.h"
#include "game/render/TileEntity.h"
#include "game/sound/SoundManager.h"
#include "game/tiles/GateTile.h"
#include "game/triggers/Trigger.h"

#include <OgreLight.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>
#include <OgreSubEntity.h>
#include <OgreManualObject.h>
#include <OgreMovableObject.h>
#include <OgreParticleSystem.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

using leveltest::emptyLevel;
using leveltest::fixture;
using leveltest::scene;

namespace {
// Meshes by block kind; kind 4 draws one of two ground meshes.
const char* const MeshOfKind[25] = {"platform_save.mesh",
                                    "door.mesh",
                                    "platform_flip.mesh",
                                    "platform_flip.mesh",
                                    nullptr,
                                    "platform_save.mesh",
                                    "platform_cracked.mesh",
                                    "linked_plattform.mesh",
                                    "linked_plattform.mesh",
                                    "pillar.mesh",
                                    "platform_low_wall.mesh",
                                    "tornado2.mesh",
                                    "tornado.mesh",
                                    "platform_jump.mesh",
                                    "platform_flip.mesh",
                                    "platform_flip.mesh",
                                    "big_pillar.mesh",
                                    "wallbase.mesh",
                                    "wallsegment.mesh",
                                    "wallsegment.mesh",
                                    "pillar.mesh",
                                    "pillar.mesh",
                                    "door.mesh",
                                    "door.mesh",
                                    "door.mesh"};

int numberOf(const std::string& name, const std::string& prefix) {
    return std::stoi(name.substr(prefix.size()));
}

std::string meshOf(Tile* tile) {
    return tile->getEntity()->getMesh()->getName();
}

bool sameTurn(const Ogre::Quaternion& a, const Ogre::Quaternion& b) {
    return a.equals(b, Ogre::Radian(0.001f));
}

Ogre::Quaternion yaw(float radians) {
    return Ogre::Quaternion(Ogre::Radian(radians), Ogre::Vector3::UNIT_Y);
}

// Entities of every kind: the tiles' own and the others.
size_t entityCount() {
    return scene()->getMovableObjects("Entity").size() +
           scene()->getMovableObjects(TileEntity::TypeName).size();
}

std::string thrownText(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::runtime_error& error) {
        return std::string(error.what());
    }
    return "";
}
}  // namespace

TEST(LevelScene, EveryTileKindIsBuiltAndPlaced) {
    Level* level = emptyLevel();
    level->load(fixture("all_tiles.klf"), false);
    const auto tiles = level->getTiles();
    ASSERT_EQ(tiles.size(), 26u);  // kinds 0..24 and one ground tile after the other lines
    const int first = numberOf(tiles[0]->getEntity()->getName(), "Tile#");
    for (int kind = 0; kind < 25; ++kind) {
        Tile* tile = tiles[kind];
        SCOPED_TRACE("kind " + std::to_string(kind));
        EXPECT_EQ(tile->getEntity()->getName(), "Tile#" + std::to_string(first + kind));
        EXPECT_EQ(tile->getNode()->getName(), "Tile#" + std::to_string(first + kind));
        if (MeshOfKind[kind])
            EXPECT_EQ(meshOf(tile), MeshOfKind[kind]);
        EXPECT_EQ(tile->getNode()->getPosition(), Ogre::Vector3(16.0f * kind, 0, 0));
        EXPECT_FALSE(tile->getEntity()->getCastShadows());
        EXPECT_EQ(level->getTileMap().at(kind, 0), tile);
    }
    // Kind 4 is grass ground; its rock variant carries a second entity of tufts.
    const std::string ground = meshOf(tiles[4]);
    EXPECT_TRUE(ground == "platform_ground_stalaktit_base.mesh" || ground == "platform_ground_sp.mesh");
    EXPECT_EQ(scene()->hasMovableObject("TileAlpha#" + std::to_string(first + 4), TileEntity::TypeName),
              ground == "platform_ground_stalaktit_base.mesh");

    // Empty lines are not counted; every other line is, whatever it holds.
    Tile* last = tiles[25];
    EXPECT_EQ(last->getEntity()->getName(), "Tile#" + std::to_string(first + 35));
    EXPECT_EQ(last->getNode()->getPosition(), Ogre::Vector3(64, 0, 64));
    EXPECT_EQ(level->getTileMap().at(4, 4), last);

    // Gates turn by quarter turns of 1.57; wall sections 2 and 3 by 90 degrees and not at all.
    EXPECT_TRUE(sameTurn(tiles[1]->getNode()->getOrientation(), yaw(0)));
    EXPECT_TRUE(sameTurn(tiles[24]->getNode()->getOrientation(), yaw(1.57f)));
    EXPECT_TRUE(sameTurn(tiles[23]->getNode()->getOrientation(), yaw(3.14f)));
    EXPECT_TRUE(sameTurn(tiles[22]->getNode()->getOrientation(), yaw(4.71f)));
    EXPECT_TRUE(sameTurn(tiles[18]->getNode()->getOrientation(), yaw(Ogre::Math::HALF_PI)));
    EXPECT_TRUE(sameTurn(tiles[19]->getNode()->getOrientation(), Ogre::Quaternion::IDENTITY));
    // Hidden tiles: the invisible flip platforms and the pillar blocker.
    for (const BlockKind& kind : BlockKind::all()) {
        EXPECT_EQ(tiles[kind.number]->getBlockKind(), &kind);
        EXPECT_EQ(tiles[kind.number]->getEntity()->isVisible(), kind.role != BlockKind::Role::Hidden)
            << kind.name;
    }

    // Lights only for the kinds with a torch (at height 10) or an exit light (14), in the order of the
    // tiles.
    const auto lights = level->getLights();
    size_t lit = 0;
    for (const BlockKind& kind : BlockKind::all()) {
        if (kind.light == BlockKind::Light::None)
            continue;
        ASSERT_LT(lit, lights.size());
        Ogre::Light* light = lights[lit++];
        SCOPED_TRACE(light->getName());
        const bool torch = kind.light == BlockKind::Light::Torch;
        EXPECT_EQ(light->getName(),
                  (torch ? "TorchLight#" : "ExitLight#") + std::to_string(first + kind.number));
        EXPECT_EQ(light->getType(), Ogre::Light::LT_POINT);
        EXPECT_EQ(light->getParentSceneNode()->getPosition(),
                  Ogre::Vector3(16.0f * kind.number, torch ? 10 : 14, 0));
    }
    EXPECT_EQ(lit, lights.size());
    EXPECT_EQ(lights.size(), 5u);
    EXPECT_EQ(lights[1]->getDiffuseColour(), Ogre::ColourValue(1.0f, 0.55f, 0.2f, 1));

    // Triggers: targets 0, 1 and 2 make one each, target 3 none; hidden, on the tenth-cell grid.
    const auto triggers = level->getTriggers();
    ASSERT_EQ(triggers.size(), 3u);
    const int t0 = numberOf(triggers[0]->getNode()->getName(), "Trigger#");
    const bool watches[3][2] = {{true, false}, {false, true}, {true, true}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("trigger " + std::to_string(i));
        EXPECT_EQ(triggers[i]->getNode()->getName(), "Trigger#" + std::to_string(t0 + i));
        EXPECT_EQ(triggers[i]->getEntity()->getMesh()->getName(), "tutorial.mesh");
        EXPECT_FALSE(triggers[i]->getEntity()->isVisible());
        EXPECT_NEAR(triggers[i]->getX(), (50 + 10 * i) * 1.6f - 8, 1e-4);
        EXPECT_NEAR(triggers[i]->getZ(), 40 * 1.6f - 8, 1e-4);
        EXPECT_EQ(triggers[i]->getTestsPlayer(), watches[i][0]);
        EXPECT_EQ(triggers[i]->getTestsBirds(), watches[i][1]);
        EXPECT_EQ(triggers[i]->getRange(), 25.0f);
    }

    EXPECT_EQ(level->getMedalTime(), 90);
    EXPECT_EQ(level->movie, "intro.avi");
    EXPECT_EQ(level->getStartingEnergy(), 0);  // no difficulty chosen: no energy key is read
    EXPECT_EQ(level->getKeyItemCount(), 0);
    EXPECT_EQ(level->getDemonCount(), 0);

    // Every tile draws, the skinned and animated ones included.
    leveltest::lookFrom(Ogre::Vector3(200, 150, 250), Ogre::Vector3(200, 0, 0));
    for (Tile* tile : tiles)
        tile->trigger(0);
    for (int i = 0; i < 3; ++i) {
        for (Tile* tile : tiles)
            tile->update(korvtest::frameEvent(0.1f));
        korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::FrameStep);
    }

    // A second load in the same run goes on counting.
    leveltest::clearLevel();
    level->load(fixture("all_tiles.klf"), false);
    EXPECT_EQ(level->getTiles()[0]->getEntity()->getName(), "Tile#" + std::to_string(first + 36));
    EXPECT_EQ(level->getTriggers()[0]->getNode()->getName(), "Trigger#" + std::to_string(t0 + 4));
    leveltest::clearLevel();
}

// The renderer poses an animated mesh in a scratch copy of the buffer that holds its positions and
// normals, copying nothing else of that buffer: texture coordinates kept there would be lost, and
// the mesh would draw in one flat colour.
TEST(LevelScene, AnimatedMeshesKeepTheirTextureCoordinatesApart) {
    emptyLevel();
    int animated = 0;
    for (const auto& file : std::filesystem::directory_iterator("../data/meshes")) {
        if (file.path().extension() != ".mesh")
            continue;
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().load(
            file.path().filename().string(), Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        if (!mesh->hasSkeleton())
            continue;
        ++animated;
        for (const Ogre::SubMesh* sub : mesh->getSubMeshes()) {
            const Ogre::VertexDeclaration* declaration =
                (sub->useSharedVertices ? mesh->sharedVertexData : sub->vertexData)->vertexDeclaration;
            const Ogre::VertexElement* position = declaration->findElementBySemantic(Ogre::VES_POSITION);
            const Ogre::VertexElement* uv = declaration->findElementBySemantic(Ogre::VES_TEXTURE_COORDINATES);
            ASSERT_TRUE(position && uv) << mesh->getName();
            EXPECT_NE(position->getSource(), uv->getSource()) << mesh->getName();
        }
    }
    // The platforms, the tornadoes, the player and the creatures at least.
    EXPECT_GE(animated, 8);
}

TEST(LevelScene, CrLfAndLfFilesBuildTheSameLevel) {
    Level* level = emptyLevel();
    std::ifstream in(fixture("all_tiles.klf"), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string lf, cr;
    for (char c : buffer.str())
        if (c != '\r') {
            lf += c;
            cr += c == '\n' ? '\r' : c;
        }
    const std::string lfPath = korvtest::OgreTestHarness::scratchDir() + "/all_tiles_lf.klf";
    std::ofstream(lfPath, std::ios::binary) << lf;
    // Old Mac line ends, a lone CR each: read line by line as well, as the editor reads them.
    const std::string crPath = korvtest::OgreTestHarness::scratchDir() + "/all_tiles_cr.klf";
    std::ofstream(crPath, std::ios::binary) << cr;

    auto snapshot = [&](const std::string& path) {
        level->load(path, false);
        std::vector<std::string> rows;
        const int first = numberOf(level->getTiles()[0]->getEntity()->getName(), "Tile#");
        for (Tile* tile : level->getTiles()) {
            std::ostringstream row;
            const std::string mesh = meshOf(tile);
            row << numberOf(tile->getEntity()->getName(), "Tile#") - first << ' '
                << (mesh.find("ground") != std::string::npos ? "ground" : mesh) << ' '
                << tile->getNode()->getPosition();
            rows.push_back(row.str());
        }
        for (Trigger* trigger : level->getTriggers())
            rows.push_back(std::to_string(trigger->getX()) + " " + std::to_string(trigger->getZ()));
        rows.push_back(std::to_string(level->getMedalTime()) + " " + level->movie);
        leveltest::clearLevel();
        return rows;
    };
    const std::vector<std::string> crLf = snapshot(fixture("all_tiles.klf"));
    EXPECT_EQ(crLf, snapshot(lfPath));
    EXPECT_EQ(crLf, snapshot(crPath));
}

TEST(LevelScene, DifficultyChoosesTheStartingEnergyKey) {
    Level* level = emptyLevel();
    const int expected[4] = {0, 11, 7, 3};
    for (int difficulty = 0; difficulty <= 3; ++difficulty) {
        level->setDifficulty(static_cast<std::uint16_t>(difficulty));
        level->load(fixture("all_tiles.klf"), false);
        EXPECT_EQ(level->getStartingEnergy(), expected[difficulty]) << difficulty;
        leveltest::clearLevel();
    }
    level->setDifficulty(0);
}

TEST(LevelScene, MissingFilesAndKeysAreReported) {
    Level* level = emptyLevel();
    EXPECT_EQ(thrownText([&] { level->load(fixture("no_such_level.klf"), false); }),
              "Config file \"../data/levels/fixtures/no_such_level.klf\" could not be opened.");
    level->setDifficulty(1);
    EXPECT_EQ(thrownText([&] { level->load(fixture("plain.klf"), false); }),
              "Config data \"startingAmmoEasy\" not found in file \"../data/levels/fixtures/plain.klf\".");
    level->setDifficulty(0);
    // A file no level can be is refused from its size, before any of it is read or built.
    const std::string huge = korvtest::OgreTestHarness::scratchDir() + "/huge.klf";
    std::ofstream(huge) << "medalTime: 60\r\nblocks:\r\n";
    ASSERT_EQ(truncate(huge.c_str(), 100 << 20), 0);
    EXPECT_EQ(thrownText([&] { level->load(huge, false); }),
              "File \"" + huge + "\" is larger than 64 MiB: it is no file of the game.");
    EXPECT_TRUE(level->getTiles().empty());
    unlink(huge.c_str());
    leveltest::clearLevel();
}

TEST(LevelScene, EnvironmentFollowsTheHeader) {
    Level* level = emptyLevel();
    level->load(fixture("all_tiles.klf"), false);
    level->setupEnvironment();
    Ogre::SceneManager* sm = scene();
    ASSERT_TRUE(sm->isSkyBoxEnabled());
    auto* sky = dynamic_cast<Ogre::ManualObject*>(sm->getSkyBoxNode()->getAttachedObject(0));
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->getSection(0)->getMaterialName(), "Evening");
    EXPECT_TRUE(sm->hasParticleSystem("Rain"));
    EXPECT_EQ(sm->getParticleSystem("Rain")->getParentSceneNode()->getPosition(), Ogre::Vector3(0, 500, 0));
    // Eight clouds, 40 units apart downwards from the configured height.
    for (int i = 0; i < 8; ++i) {
        Ogre::Entity* cloud = sm->getEntity("CloudEntity#" + std::to_string(i));
        EXPECT_FLOAT_EQ(cloud->getParentSceneNode()->getPosition().y, -70.0f - 40.0f * i);
        EXPECT_EQ(cloud->getParentSceneNode()->getScale(), Ogre::Vector3(7, 1, 7));
        const std::string material = cloud->getSubEntity(0)->getMaterialName();
        EXPECT_TRUE(material.size() == 5 && material.compare(0, 4, "moln") == 0 && material[4] >= '1' &&
                    material[4] <= '5')
            << material;
    }
    EXPECT_FALSE(sm->hasEntity("CloudEntity#8"));
    Ogre::Light* sun = sm->getLight("Main_directional_light");
    EXPECT_EQ(sun->getType(), Ogre::Light::LT_DIRECTIONAL);
    EXPECT_EQ(sun->getDiffuseColour(), Ogre::ColourValue(0.5f, 0.75f, 1.0f, 1));
    EXPECT_TRUE(
        sun->getDerivedDirection().directionEquals(Ogre::Vector3(-0.25f, -1, -0.5f), Ogre::Degree(0.1f)));
    EXPECT_EQ(sm->getAmbientLight(), Ogre::ColourValue(0, 0, 0, 1));
    EXPECT_EQ(sm->getShadowTechnique(), Ogre::SHADOWTYPE_STENCIL_MODULATIVE);
    // The sun is no level light.
    EXPECT_EQ(level->getLights().size(), 5u);
    korvtest::OgreTestHarness::instance().renderFrames(2, korvtest::FrameStep);
    leveltest::clearLevel();

    // Only the red key: green and blue stay white; no rain key, no rain; a sky name of our own.
    level->load(fixture("red_only.klf"), false);
    level->setupEnvironment();
    EXPECT_EQ(sm->getLight("Main_directional_light")->getDiffuseColour(), Ogre::ColourValue(0.25f, 1, 1, 1));
    EXPECT_FALSE(sm->hasParticleSystem("Rain"));
    leveltest::clearLevel();

    // Options: shadows off is kept by the graphics file's modulative choice.
    level->setShadows(false);
    level->load(fixture("plain.klf"), false);
    level->setupEnvironment();
    EXPECT_EQ(sm->getShadowTechnique(), Ogre::SHADOWTYPE_NONE);
    sky = dynamic_cast<Ogre::ManualObject*>(sm->getSkyBoxNode()->getAttachedObject(0));
    EXPECT_EQ(sky->getSection(0)->getMaterialName(), "Stars");  // "Lava" is no sky of ours
    EXPECT_EQ(sm->getLight("Main_directional_light")->getDiffuseColour(), Ogre::ColourValue(1, 1, 1, 1));
    level->setShadows(true);
    EXPECT_EQ(sm->getShadowTechnique(), Ogre::SHADOWTYPE_STENCIL_MODULATIVE);
    leveltest::clearLevel();
}

TEST(LevelScene, MusicStartsOnlyForASafeName) {
    Level* level = emptyLevel();
    SoundManager* sounds = SoundManager::instance();
    level->load(fixture("all_tiles.klf"), false);
    EXPECT_TRUE(level->startMusic());
    EXPECT_EQ(level->musicPath, "music/level_meadow.ogg");
    EXPECT_EQ(sounds->getMusicSources().size(), 1u);
    EXPECT_NE(level->musicEntry.source, -1);

    // The options switch stops and restarts the level's own music.
    level->setMusic(false);
    EXPECT_TRUE(sounds->getMusicSources().empty());
    level->setMusic(true);
    EXPECT_EQ(sounds->getMusicSources().size(), 1u);
    EXPECT_FLOAT_EQ(sounds->getMusicVolume(), 1.0f);
    leveltest::clearLevel();
    EXPECT_TRUE(sounds->getMusicSources().empty());

    // An empty "music" value plays nothing.
    level->load(fixture("plain.klf"), false);
    EXPECT_FALSE(level->startMusic());
    EXPECT_TRUE(sounds->getMusicSources().empty());
    leveltest::clearLevel();

    // A name that leaves the music folder, or names no sound there, is refused with a line in the
    // log, header or trigger, and the level plays on without that music.
    korvtest::LogCapture log;
    level->load(fixture("red_only.klf"), false);
    EXPECT_EQ(thrownText([&] { EXPECT_FALSE(level->startMusic()); }), "");
    EXPECT_TRUE(
        log.holds("Music \"../../../etc/passwd\" of level \"../data/levels/fixtures/red_only.klf\" is "
                  "not played: it names no file inside the music folder"));
    EXPECT_TRUE(sounds->getMusicSources().empty());
    leveltest::clearLevel();
    EXPECT_EQ(thrownText([&] { level->load(fixture("bad_trigger_music.klf"), false); }), "");
    EXPECT_TRUE(log.holds("Music \"/etc/passwd\" of level"));
    ASSERT_EQ(level->getTriggers().size(), 1u);
    level->getTriggers()[0]->fire();
    EXPECT_TRUE(sounds->getMusicSources().empty());
    leveltest::clearLevel();
    for (const char* music : {"no_such_song.ogg", ".", "notes.txt"}) {
        const std::string path = korvtest::OgreTestHarness::scratchDir() + "/missing_music.klf";
        std::ofstream(path, std::ios::binary)
            << "medalTime: 60\r\nmusic: " << music << "\r\nenvironment: Stars\r\n"
            << "blocks:\r\n4 1 1 0 0 " << music << "\r\n";
        EXPECT_EQ(thrownText([&] { level->load(path, false); }), "") << music;
        EXPECT_EQ(thrownText([&] { EXPECT_FALSE(level->startMusic()); }), "") << music;
        EXPECT_TRUE(
            log.holds("Music \"" + std::string(music) + "\" of level \"" + path + "\" is not played: File "))
            << music;
        EXPECT_TRUE(sounds->getMusicSources().empty());
        leveltest::clearLevel();
    }
}

TEST(LevelScene, ClearEmptiesTheLevelAndTheScene) {
    Level* level = emptyLevel();
    level->load(fixture("all_tiles.klf"), false);
    level->setupEnvironment();
    leveltest::clearLevel();
    EXPECT_TRUE(level->getTiles().empty());
    EXPECT_TRUE(level->getTriggers().empty());
    EXPECT_TRUE(level->getLights().empty());
    EXPECT_EQ(level->getTileMap().at(0, 0), nullptr);
    EXPECT_EQ(entityCount(), 0u);
    EXPECT_FALSE(scene()->isSkyBoxEnabled());
    EXPECT_FALSE(scene()->hasLight("Main_directional_light"));
    // The level stays usable: the same file loads again.
    level->load(fixture("all_tiles.klf"), false);
    EXPECT_EQ(level->getTiles().size(), 26u);
    leveltest::clearLevel();
}

TEST(LevelScene, CampaignLevelsFollowTheList) {
    Level* level = emptyLevel();
    const std::string campaign = "../data/levels/Campaign/";
    level->load(campaign + "level1.klf", true);
    // As after the score screen, which clears the level before Continue loads the next one.
    leveltest::clearLevel();
    ASSERT_TRUE(level->loadNextCampaignLevel());
    EXPECT_EQ(level->levelPath, campaign + "level2.klf");
    EXPECT_TRUE(level->campaignLevel);
    leveltest::clearLevel();

    // The last level of the list leads nowhere.
    std::ifstream list(campaign + "campaign.maps");
    std::string line, last;
    while (std::getline(list, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            last = line.substr(0, line.find_first_of(" \t\r"));
    ASSERT_FALSE(last.empty());
    level->load(campaign + last, true);
    EXPECT_FALSE(level->loadNextCampaignLevel());
    leveltest::clearLevel();

    // A custom level never leads into the campaign, even under a campaign file's name.
    const std::string custom = korvtest::OgreTestHarness::scratchDir() + "/level1.klf";
    std::ofstream(custom) << "medalTime: 10\nmusic:\nenvironment: Stars\nblocks:\n";
    level->load(custom, false);
    EXPECT_FALSE(level->loadNextCampaignLevel());
    leveltest::clearLevel();
    level->load(campaign + "level1.klf", false);
    EXPECT_FALSE(level->loadNextCampaignLevel());
    leveltest::clearLevel();
}

TEST(LevelScene, PickupsAndSignsStandOnTheirFineGrids) {
    Level* level = emptyLevel();
    level->load(fixture("pickups.klf"), false);
    const auto pickups = level->getPickups();
    // corn, energy, golden bird and one sign; class 9 pickups and class 1 signs make nothing
    ASSERT_EQ(pickups.size(), 4u);
    const int first = numberOf(pickups[0]->getNode()->getName(), "PowerUp#");
    const struct {
        int counterOffset;
        float x, z;
    } expected[] = {{0, -8, -8}, {1, 8, 0}, {2, 11.2f, 11.2f}, {4, 8, -8}};
    for (size_t i = 0; i < pickups.size(); ++i) {
        SCOPED_TRACE("pickup " + std::to_string(i));
        EXPECT_EQ(pickups[i]->getNode()->getName(),
                  "PowerUp#" + std::to_string(first + expected[i].counterOffset));
        EXPECT_NEAR(pickups[i]->getX(), expected[i].x, 1e-4);
        EXPECT_NEAR(pickups[i]->getZ(), expected[i].z, 1e-4);
    }
    // Only corn counts for the portal; the creature line of class 3 makes nothing.
    EXPECT_EQ(level->getKeyItemCount(), 1);
    EXPECT_EQ(level->getDemonCount(), 0);
    EXPECT_TRUE(level->getCreatures().empty());
    leveltest::clearLevel();
    EXPECT_TRUE(level->getPickups().empty());
}
