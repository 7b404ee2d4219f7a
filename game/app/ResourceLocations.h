#pragma once

#include <string>

// Reads Ogre's resource list ("resources.cfg"): each section is a resource group, each setting a
// location type (key) and an archive (value); every location is added, not recursive. An archive
// named by a relative path lies relative to the folder that holds the list, so the list can move
// with the files it names (beside the executable in the build tree, under the data root of an
// install); absolute paths stay as they are.
// The application and the test harness both start Ogre through it.
void addResourceLocations(const std::string& resourceFile);

// Where an archive named in the list lies: relative to the list's folder unless absolute.
std::string resourceArchivePath(const std::string& resourceFile, const std::string& archive);
