// A level for the editor's benchmarks: the real block catalogue (attrs.xml) and the editing
// entity, filled with many blocks laid out in a square. Run from build/bin, where the editor's
// data and images are.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/win32.h"

class CEngineState;
class CWorld;
class SelectionEnt;

// Makes the block type current as the tool panel does: brush values from the definitions, the
// type's grid in "snapX" and "snapY".
void selectBlockType(CEngineState& state, std::uint32_t type);

// Puts blocks at the points, with the record the brush gives a block of the type there, into the
// level after those it holds: outside the history, as reading a file does (the history starts
// afresh and the level view draws the level again).
void appendBlocks(CEngineState& state, int type, const std::vector<std::pair<float, float>>& points);

class BenchLevel {
public:
    // With no editing entity given, one is made and added to the world, and the world and the
    // engine state are deleted with the level. A given one belongs to whoever made it (the
    // frame driver), and so do the world and the engine state.
    explicit BenchLevel(SelectionEnt* editing = nullptr);
    ~BenchLevel();

    // The index of the block type named so in attrs.xml.
    std::uint32_t typeNamed(const std::string& name) const;
    // Places count blocks of the type, every `spacing` units, row by row in a square of
    // side ceil(sqrt(count)), starting at (spacing / 2, spacing / 2). Returns the side.
    int fill(std::uint32_t type, int count, int spacing);
    // Selects every block of the current type between the two points by a rectangle.
    void selectRect(float x0, float y0, float x1, float y1);

    CEngineState* state;
    CWorld* world;
    SelectionEnt* sel;

private:
    bool ownsWorld;
    std::unique_ptr<win32::ScriptedDialogs> dialogs;
};
