// Pictures of a save pad's smoke, to judge a change of its look side by side: for each particle
// template named, a row of a still frame and five more over the next second (steps of 0.2 s), each
// the middle of the window round the pad, under the day sky and the sun. Prints each template's
// mean sprites and the mean area they cover (world units squared, summed over the sprites).
// Usage (from build/bin, under a display):
//   ../tests/game_smoke_shot <picture.png> [--script <file.particle>] <template>...
// A script given first adds its templates (the look before a change, say) to the game's own.

#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/scene/SceneContext.h"
#include "game/tiles/Tile.h"
#include "tests/game_level/LevelTestSupport.h"
#include "tests/support/OgreTestHarness.h"

#include <OgreImage.h>
#include <OgreParticle.h>
#include <OgreParticleSystem.h>
#include <OgreParticleSystemManager.h>
#include <OgreRenderWindow.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {
const int Columns = 6;
const int CropWidth = 260, CropHeight = 300;

// A level of one start pad on a square of ground.
std::string padLevel() {
    const std::string path = korvtest::OgreTestHarness::scratchDir() + "/smoke_pad.klf";
    std::ofstream out(path, std::ios::binary);
    out << "levelName: pad\r\nmedalTime: 60\r\nmusic: \r\nenvironment: EarthDay\r\nrain: 0\r\n"
        << "startingAmmoEasy: 1\r\nstartingAmmoMedium: 1\r\nstartingAmmoHard: 1\r\nblocks:\r\n";
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            out << "0 " << column << ' ' << row << ' ' << (row == 2 && column == 2 ? 0 : 4) << "\r\n";
    return path;
}

// The middle of the window as it now stands, copied into the strip at the given column and row.
void copyInto(Ogre::Image& strip, int column, int row) {
    Ogre::RenderWindow* window = korvtest::OgreTestHarness::instance().window();
    const int width = static_cast<int>(window->getWidth()), height = static_cast<int>(window->getHeight());
    std::vector<Ogre::uchar> pixels(static_cast<size_t>(width) * height * 4);
    const Ogre::PixelBox box(width, height, 1, Ogre::PF_BYTE_RGBA, pixels.data());
    window->copyContentsToMemory(box, box);
    const int left = (width - CropWidth) / 2, top = (height - CropHeight) / 2;
    for (int y = 0; y < CropHeight; ++y)
        for (int x = 0; x < CropWidth; ++x)
            strip.setColourAt(box.getColourAt(left + x, top + y, 0), column * CropWidth + x,
                              row * CropHeight + y, 0);
}

// The sprites of the system and the area they cover, summed.
double spriteArea(Ogre::ParticleSystem* system) {
    double area = 0;
    for (size_t i = 0; i < system->getNumParticles(); ++i) {
        Ogre::Particle* particle = system->getParticle(i);
        const float width =
            particle->hasOwnDimensions() ? particle->getOwnWidth() : system->getDefaultWidth();
        const float height =
            particle->hasOwnDimensions() ? particle->getOwnHeight() : system->getDefaultHeight();
        area += width * height;
    }
    return area;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) {
        std::cerr << "usage: game_smoke_shot <picture.png> [--script <file.particle>] <template>...\n";
        return 2;
    }
    try {
        korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
        const std::string picture = args[0];
        size_t first = 1;
        if (args[1] == "--script" && args.size() > 3) {
            std::ifstream file(args[2], std::ios::binary);
            if (!file)
                throw std::runtime_error("cannot read " + args[2]);
            std::stringstream text;
            text << file.rdbuf();
            std::string script = text.str();
            Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(args[2], &script[0], script.size()));
            Ogre::ParticleSystemManager::getSingleton().parseScript(stream, "General");
            first = 3;
        }
        Level* level = Level::instance();
        level->setDifficulty(1);
        level->load(padLevel(), false);
        level->setupEnvironment();
        Ogre::SceneNode* pad = nullptr;
        for (Tile* tile : level->getTiles())
            if (tile->isStartSavePoint())
                pad = tile->getNode();
        // The player and the pad's own effects stay out of the picture; each template's smoke takes
        // the effects' place.
        if (level->getPlayer())
            level->getPlayer()->getEntity()->setVisible(false);
        for (const auto& named : leveltest::scene()->getMovableObjects("ParticleSystem"))
            named.second->setVisible(false);
        const Ogre::Vector3 at = pad->_getDerivedPosition();
        leveltest::lookFrom(at + Ogre::Vector3(0, 14, 40), at + Ogre::Vector3(0, 5, 0));

        const int rows = static_cast<int>(args.size() - first);
        Ogre::Image strip(Ogre::PF_BYTE_RGBA, Columns * CropWidth, rows * CropHeight);
        for (int row = 0; row < rows; ++row) {
            const std::string& name = args[first + row];
            std::srand(11);
            Ogre::ParticleSystem* smoke = leveltest::scene()->createParticleSystem("shot " + name, name);
            pad->attachObject(smoke);
            smoke->fastForward(4.0f, 0.05f);
            double sprites = 0, area = 0;
            for (int column = 0; column < Columns; ++column) {
                if (column > 0)
                    ogre.renderFrames(4, 0.05f);
                else
                    ogre.renderFrames(1, korvtest::StillFrame);
                copyInto(strip, column, row);
                sprites += smoke->getNumParticles();
                area += spriteArea(smoke);
            }
            std::cout << name << ": " << sprites / Columns << " sprites, covering " << area / Columns
                      << " units^2\n";
            pad->detachObject(smoke);
            leveltest::scene()->destroyParticleSystem(smoke);
        }
        strip.save(picture);
        std::cout << "wrote " << picture << "\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
