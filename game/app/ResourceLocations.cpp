/*
 * Turns the sections of Ogre's resource list into resource locations, resolving each relative
 * archive against the folder of the list itself.
 */
#include "game/app/ResourceLocations.h"

#include <OgreConfigFile.h>
#include <OgreResourceGroupManager.h>

std::string resourceArchivePath(const std::string& resourceFile, const std::string& archive) {
    const std::string::size_type slash = resourceFile.rfind('/');
    // Empty, absolute, or a list named without any folder: the archive is used as given. Example:
    // list "build/resources.cfg" with archive "../data" gives "build/../data".
    if (archive.empty() || archive[0] == '/' || slash == std::string::npos)
        return archive;
    return resourceFile.substr(0, slash + 1) + archive;
}

void addResourceLocations(const std::string& resourceFile) {
    Ogre::ConfigFile file;
    // Tab, colon and equals sign all separate key from value, and whitespace is trimmed.
    file.load(resourceFile, "\t:=", true);
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const auto& section : file.getSettingsBySection()) {
        for (const auto& setting : section.second)
            groups.addResourceLocation(resourceArchivePath(resourceFile, setting.second), setting.first,
                                       section.first, false);
    }
}
