/*
 * Builds benchmark levels on the editor's singleton engine state and world. The constructor loads
 * attrs.xml, makes block type 0 current and, if no editing entity was passed, creates one and adds
 * it to the world. fill lays blocks of one type on a square grid through appendBlocks, which
 * reopens the document with the old blocks followed by the new ones. selectRect moves the editing
 * entity through a rectangle drag. selectBlockType runs before any blocks are appended, so the
 * brush values and the snap variables match the type being placed.
 */
#include "tests/editor_document/BenchLevel.h"

#include <cmath>
#include <stdexcept>

#include "editor/document/AttributeDefinitions.h"
#include "editor/document/LevelFile.h"
#include "editor/document/MapBlock.h"
#include "editor/document/SelectionEnt.h"
#include "editor/framework/CEngineState.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/DataPath.h"

void selectBlockType(CEngineState& state, std::uint32_t type) {
    state.brushSets.setCurrent(type);
    state.brush.type = static_cast<std::int32_t>(type);
    // defaultBlockValues builds one value list per catalogue entry, and the list for `type` is
    // taken from it; the state must already hold variables named "snapX" and "snapY", because
    // their results are dereferenced directly.
    state.brush.values() = defaultBlockValues(state.brushSets)[type];
    state.variables.get("snapX")->value = state.brushSets.at(type).snapX;
    state.variables.get("snapY")->value = state.brushSets.at(type).snapY;
}

void appendBlocks(CEngineState& state, int type, const std::vector<std::pair<float, float>>& points) {
    LevelDocument& document = state.document;
    std::vector<BlockAt> blocks;
    // Existing blocks are copied first, in their current order, so the new points land after them
    // in the rebuilt list.
    blocks.reserve(document.blocks().size() + points.size());
    for (const PlacedBlock& block : document.blocks())
        blocks.push_back(BlockAt{block.x, block.y, *block.record});
    for (const auto& [x, y] : points)
        blocks.push_back(BlockAt{x, y, MapBlock::brushRecord(x, y, type)});
    // Reopening with the unchanged header replaces the whole block list, instead of adding blocks
    // one at a time through editing commands.
    document.open(document.header(), std::move(blocks));
}

BenchLevel::BenchLevel(SelectionEnt* editing)
    : state(CEngineState::instance()),
      world(CWorld::instance()),
      sel(editing),
      ownsWorld(editing == nullptr),
      dialogs(std::make_unique<win32::ScriptedDialogs>()) {
    // An empty handler makes any dialog call that was not scripted pass without effect; the
    // dialogs object lives as long as the BenchLevel.
    dialogs->onUnexpected = [](const win32::DialogCall&) {};
    loadAttributeDefinitions(*state, dataPath("attrs.xml"));
    // A missing or unreadable attrs.xml leaves the catalogue empty, so an empty catalogue is the
    // sign that the data file was not found.
    if (state->brushSets.count() == 0)
        throw std::runtime_error("no block catalogue: run from build/bin");
    selectBlockType(*state, 0);
    if (!sel) {
        sel = new SelectionEnt(state->document);
        world->entities.add(sel);
    }
}

BenchLevel::~BenchLevel() {
    // Only a BenchLevel that made its own editing entity deletes the two singletons; one given an
    // entity leaves them alone.
    if (!ownsWorld)
        return;
    CWorld::deleteInstance();
    CEngineState::deleteInstance();
}

std::uint32_t BenchLevel::typeNamed(const std::string& name) const {
    for (std::uint32_t i = 0; i < state->brushSets.count(); ++i)
        if (state->brushSets.at(i).name == name)
            return i;
    throw std::runtime_error("attrs.xml has no block type " + name);
}

int BenchLevel::fill(std::uint32_t type, int count, int spacing) {
    selectBlockType(*state, type);
    // Example: count 10 gives sqrt 3.16, so side is 4; with spacing 50, half is 25, and block i=5
    // sits at ((5%4)*50+25, (5/4)*50+25) = (75, 75).
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const float half = static_cast<float>(spacing) / 2.0f;
    std::vector<std::pair<float, float>> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        points.emplace_back(static_cast<float>((i % side) * spacing) + half,
                            static_cast<float>((i / side) * spacing) + half);
    appendBlocks(*state, static_cast<int>(type), points);
    return side;
}

void BenchLevel::selectRect(float x0, float y0, float x1, float y1) {
    // The entity reads its position at each call, so it is moved to the first corner before
    // beginRectSelect and to the second corner before selectRect.
    sel->position.x = x0;
    sel->position.y = y0;
    sel->beginRectSelect();
    sel->position.x = x1;
    sel->position.y = y1;
    sel->selectRect();
}
