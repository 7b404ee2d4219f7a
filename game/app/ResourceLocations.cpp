#include "game/app/ResourceLocations.h"

#include <OgreConfigFile.h>
#include <OgreResourceGroupManager.h>

void addResourceLocations(const std::string& resourceFile) {
    Ogre::ConfigFile file;
    file.load(resourceFile, "\t:=", true);
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const auto& section : file.getSettingsBySection()) {
        for (const auto& setting : section.second)
            groups.addResourceLocation(setting.second, setting.first, section.first, false);
    }
}
