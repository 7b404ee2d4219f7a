// The program's two icon groups, drawn from code so they travel inside the executable: group 201
// is the editor itself (the program and its main window), group 202 its level files. Each group
// holds a 16, a 32 and a 48 pixel image.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kEditorIconGroup = 201;
constexpr int kLevelFileIconGroup = 202;
constexpr int kIconSizes[] = {16, 32, 48};

// The image of the group at the size: size x size pixels, top row first, R, G, B, A each.
// An unknown group gives a transparent image.
std::vector<std::uint8_t> iconPixels(int group, int size);
