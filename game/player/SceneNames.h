#pragma once

#include <string>

// Scene names for the player's and the camera's objects. Ogre refuses a second object of one name;
// the usual name is used when it is free, and a numbered variant while an object of that name still
// stands, so a level restarted or a play screen made again never collides with what is left over.
namespace SceneNames {

// The base name when `taken(base)` is false, else the first of base#1, base#2, ... that is free
// (the numbers are shared by every caller, so they never repeat).
int nextNumber();
template <typename Taken>
std::string firstFreeName(const std::string& base, Taken taken) {
    std::string name = base;
    while (taken(name))
        name = base + "#" + std::to_string(nextNumber());
    return name;
}

std::string freeNodeName(const std::string& base);
std::string freeEntityName(const std::string& base);

}  // namespace SceneNames
