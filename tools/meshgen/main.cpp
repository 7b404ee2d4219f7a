// Writes the game's generated meshes, skeletons and textures.
// Usage: meshgen <mesh folder> <texture folder>

#include "tools/meshgen/MediaRegistry.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>

#include <iostream>
#include <memory>

std::vector<std::pair<std::string, MediaGenerator>>& MediaRegistry::all() {
    static std::vector<std::pair<std::string, MediaGenerator>> list;
    return list;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: meshgen <mesh folder> <texture folder>\n";
        return 2;
    }
    MediaOutput out{argv[1], argv[2]};
    try {
        // Ogre serialises meshes without a render system: software buffers are enough.
        auto* log = new Ogre::LogManager();
        log->createLog("meshgen.log", true, false, true);
        std::unique_ptr<Ogre::Root> root(new Ogre::Root("", "", ""));
        std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers(new Ogre::DefaultHardwareBufferManager());
        for (auto& [name, gen] : MediaRegistry::all())
            gen(out);
    } catch (const Ogre::Exception& e) {
        std::cerr << "meshgen: " << e.getFullDescription() << "\n";
        return 1;
    } catch (const std::string& e) {
        std::cerr << "meshgen: " << e << "\n";
        return 1;
    }
    return 0;
}
