#pragma once

#include <string>

// Reads Ogre's resource list ("resources.cfg"): each section is a resource group, each setting a
// location type (key) and an archive (value); every location is added, not recursive.
// The application and the test harness both start Ogre through it.
void addResourceLocations(const std::string& resourceFile);
