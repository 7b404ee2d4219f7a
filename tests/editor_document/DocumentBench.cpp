// The level document's actions on levels of 1k, 10k and 50k blocks (a benchmark, not a test):
// placing a block, rectangle selections on the tile grid (the whole level) and on the 1-unit
// sign grid (256 x 256 units), selecting every block, dropping a moved selection onto blocks,
// deleting the selection, opening and saving, copying the whole level as level-file lines, pasting
// them (into an empty level and dropping them there), giving every selected block a new value in
// place; on a level of every block type, selecting every block of every type, copying them and
// pasting them with their drop; and the undo and the redo of each action that changes the level
// (placing, the move with its drop, deleting, pasting). The baseline, measured in the
// same run, makes and removes the same number of block entities directly, with no editing entity:
// the floor under opening, deleting and undoing.
// Run from build/bin:   ../tests/editor_document_bench
#include "tests/editor_document/BenchLevel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/document/MapBlock.h"
#include "editor/document/SelectionEnt.h"
#include "editor/framework/CEngineState.h"

namespace {

constexpr int kTile = 50;  // the tile grid's cell

std::string scratchLevel(int blocks) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "editor_document_bench";
    std::filesystem::create_directories(dir);
    return (dir / ("level" + std::to_string(blocks) + ".klf")).string();
}

// The centre of the last cell of a square of tiles.
float farCentre(int side) {
    return static_cast<float>((side - 1) * kTile + kTile / 2);
}

void baselineMakeBlocks(benchmark::State& run) {
    const int n = static_cast<int>(run.range(0));
    BenchLevel level;
    BlockList records;
    std::vector<PlacedBlock> blocks;
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>((i % 100) * kTile + 25),
                    y = static_cast<float>((i / 100) * kTile + 25);
        blocks.push_back(PlacedBlock{static_cast<std::uint64_t>(i + 1), x, y,
                                     records.insert(records.end(), MapBlock::brushRecord(x, y, 0))});
    }
    std::vector<MapBlock*> made;
    made.reserve(static_cast<std::size_t>(n));
    for (auto _ : run) {
        for (const PlacedBlock& block : blocks)
            made.push_back(new MapBlock(block));
        for (MapBlock* block : made) {
            block->detach();
            delete block;
        }
        made.clear();
    }
}

void place(benchmark::State& run) {
    const int n = static_cast<int>(run.range(0));
    BenchLevel level;
    const int side = level.fill(0, n, kTile);
    int cell = 0;
    for (auto _ : run) {
        // Over a block of the same type: the old one is replaced.
        level.sel->position.x = static_cast<float>((cell % side) * kTile + kTile / 2);
        level.sel->position.y = static_cast<float>((cell / side % side) * kTile + kTile / 2);
        level.sel->placeBlock();
        cell += 7919;
    }
    run.counters["blocks"] = static_cast<double>(level.sel->blocks.size());
}

// Times rectangle selections between two points; each is cleared again outside the timing.
void timeRectangle(benchmark::State& run, BenchLevel& level, float from, float to) {
    for (auto _ : run) {
        level.selectRect(from, from, to, to);
        run.PauseTiming();
        run.counters["selected"] = static_cast<double>(level.sel->selected.size());
        level.sel->clearSelection();
        run.ResumeTiming();
    }
}

void selectTiles(benchmark::State& run) {
    BenchLevel level;
    const int side = level.fill(0, static_cast<int>(run.range(0)), kTile);
    timeRectangle(run, level, 25, farCentre(side));
}

void selectSigns(benchmark::State& run) {
    BenchLevel level;
    // One sign every 8 units; the rectangle covers 256 x 256 one-unit cells in the level's middle.
    const int side = level.fill(level.typeNamed("Signs"), static_cast<int>(run.range(0)), 8);
    const float corner = std::max(0.5f, static_cast<float>(side * 8 / 2 - 128) + 0.5f);
    timeRectangle(run, level, corner, corner + 255);
}

// The left half of the level is selected, moved right by half its width onto the right half and
// dropped: every selected block takes out the block it lands on.
void moveDrop(benchmark::State& run) {
    const int n = static_cast<int>(run.range(0));
    BenchLevel level;
    for (auto _ : run) {
        run.PauseTiming();
        level.state->document.reset();
        const int side = level.fill(0, n, kTile);
        const int shift = side / 2;
        level.selectRect(25, 25, farCentre(shift), farCentre(side));
        level.sel->position.x = 25;
        level.sel->beginMove();
        level.sel->position.x = static_cast<float>(shift * kTile + 25);
        run.ResumeTiming();
        level.sel->moveSelection();
        level.sel->clearSelection();  // drops the moved selection
        run.PauseTiming();
        run.counters["blocks left"] = static_cast<double>(level.sel->blocks.size());
        run.ResumeTiming();
    }
}

void selectAll(benchmark::State& run) {
    BenchLevel level;
    level.fill(0, static_cast<int>(run.range(0)), kTile);
    for (auto _ : run) {
        level.sel->selectAll();
        run.PauseTiming();
        run.counters["selected"] = static_cast<double>(level.sel->selected.size());
        level.sel->clearSelection();
        run.ResumeTiming();
    }
}

void deleteAll(benchmark::State& run) {
    const int n = static_cast<int>(run.range(0));
    BenchLevel level;
    for (auto _ : run) {
        run.PauseTiming();
        const int side = level.fill(0, n, kTile);
        level.selectRect(25, 25, farCentre(side), farCentre(side));
        run.ResumeTiming();
        level.sel->deleteSelected();
    }
}

// Opening replaces the level the previous iteration opened: clearing it is part of the time.
void open(benchmark::State& run) {
    const int n = static_cast<int>(run.range(0));
    BenchLevel level;
    level.fill(0, n, kTile);
    const std::string path = scratchLevel(n);
    if (!level.state->document.save(path, level.state->brushSets).done)
        run.SkipWithError("could not write the level");
    for (auto _ : run)
        level.sel->loadLevel(path);
    run.counters["blocks"] = static_cast<double>(level.sel->blocks.size());
}

void save(benchmark::State& run) {
    const int n = static_cast<int>(run.range(0));
    BenchLevel level;
    level.fill(0, n, kTile);
    const std::string path = scratchLevel(n);
    for (auto _ : run)
        level.state->document.save(path, level.state->brushSets);
}

void copyAll(benchmark::State& run) {
    BenchLevel level;
    level.fill(0, static_cast<int>(run.range(0)), kTile);
    level.sel->selectAll();
    std::size_t bytes = 0;
    for (auto _ : run)
        bytes = level.sel->selectionText().size();
    run.counters["bytes"] = static_cast<double>(bytes);
}

// Each iteration pastes the copied blocks into an emptied level and drops them, timing only that.
void timePasteAndDrop(benchmark::State& run, BenchLevel& level, const std::string& copied) {
    for (auto _ : run) {
        run.PauseTiming();
        level.state->document.reset();
        level.sel->position.x = 25;
        level.sel->position.y = 25;
        run.ResumeTiming();
        level.sel->pasteBlocks(copied);
        level.sel->dropFloating();
        run.PauseTiming();
        run.counters["blocks"] = static_cast<double>(level.sel->blocks.size());
        run.ResumeTiming();
    }
}

// The copied level pasted into an empty one at the origin and dropped there.
void paste(benchmark::State& run) {
    const int n = static_cast<int>(run.range(0));
    BenchLevel level;
    level.fill(0, n, kTile);
    level.sel->selectAll();
    const std::string copied = level.sel->selectionText();
    timePasteAndDrop(run, level, copied);
}

// A level of every block type laid over one another, as a built section holds them: six tenths
// tiles, a tenth creatures, a fifth pickups, a twentieth each signs and triggers. Tiles current.
void fillEveryType(BenchLevel& level, int n) {
    const int tiles = n * 6 / 10, creatures = n / 10, pickups = n / 5, signs = n / 20;
    level.fill(0, tiles, kTile);
    level.fill(level.typeNamed("Creatures"), creatures, kTile);
    level.fill(level.typeNamed("Pickups"), pickups, 25);
    level.fill(level.typeNamed("Signs"), signs, 8);
    level.fill(level.typeNamed("Triggers"), n - tiles - creatures - pickups - signs, 35);
    selectBlockType(*level.state, 0);
}

void selectEveryType(benchmark::State& run) {
    BenchLevel level;
    fillEveryType(level, static_cast<int>(run.range(0)));
    for (auto _ : run) {
        level.sel->selectAllTypes();
        run.PauseTiming();
        run.counters["selected"] = static_cast<double>(level.sel->selected.size());
        level.sel->clearSelection();
        run.ResumeTiming();
    }
}

void copyEveryType(benchmark::State& run) {
    BenchLevel level;
    fillEveryType(level, static_cast<int>(run.range(0)));
    level.sel->selectAllTypes();
    std::size_t bytes = 0;
    for (auto _ : run)
        bytes = level.sel->selectionText().size();
    run.counters["bytes"] = static_cast<double>(bytes);
}

// The copy pasted into an empty level at the origin, floating, then dropped there.
void pasteEveryType(benchmark::State& run) {
    const int n = static_cast<int>(run.range(0));
    BenchLevel level;
    fillEveryType(level, n);
    level.sel->selectAllTypes();
    const std::string copied = level.sel->selectionText();
    timePasteAndDrop(run, level, copied);
}

// Every block selected, each given another tile kind: one step.
void editInPlace(benchmark::State& run) {
    BenchLevel level;
    level.fill(0, static_cast<int>(run.range(0)), kTile);
    level.sel->selectAll();
    AttrValue kind;
    int next = 0;
    for (auto _ : run) {
        kind.choice = next++ % 2;
        level.sel->setSelectedValue(0, kind, 0);
    }
    run.counters["selected"] = static_cast<double>(level.sel->selected.size());
}

// The actions whose undo and redo are timed, done on a square level of tiles of the given side.
void placeOne(BenchLevel& level, int side) {
    level.sel->position.x = static_cast<float>(side / 2 * kTile + kTile / 2);
    level.sel->position.y = level.sel->position.x;
    level.sel->placeBlock();
}

void moveAndDropHalf(BenchLevel& level, int side) {
    const int shift = side / 2;
    level.selectRect(25, 25, farCentre(shift), farCentre(side));
    level.sel->position.x = 25;
    level.sel->beginMove();
    level.sel->position.x = static_cast<float>(shift * kTile + 25);
    level.sel->moveSelection();
    level.sel->clearSelection();
}

void deleteWhole(BenchLevel& level, int side) {
    level.selectRect(25, 25, farCentre(side), farCentre(side));
    level.sel->deleteSelected();
}

void pasteWhole(BenchLevel& level, int side) {
    level.selectRect(25, 25, farCentre(side), farCentre(side));
    const std::string copied = level.sel->selectionText();
    level.sel->clearSelection();
    level.sel->position.x = static_cast<float>(side * kTile + 25);
    level.sel->position.y = 25;
    level.sel->pasteBlocks(copied);
    level.sel->dropFloating();
}

// Times the undo of the action, or its redo; the level is built and the action done (and for the
// redo undone) outside the timing.
void undoRedo(benchmark::State& run, void (*action)(BenchLevel&, int), bool redo) {
    const int n = static_cast<int>(run.range(0));
    BenchLevel level;
    for (auto _ : run) {
        run.PauseTiming();
        level.state->document.reset();
        action(level, level.fill(0, n, kTile));
        if (redo)
            level.sel->undo();
        run.ResumeTiming();
        if (redo)
            level.sel->redo();
        else
            level.sel->undo();
        run.PauseTiming();
        run.counters["blocks"] = static_cast<double>(level.sel->blocks.size());
        run.ResumeTiming();
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(baselineMakeBlocks)->Apply(sizes);
BENCHMARK(place)->Apply(sizes);
BENCHMARK(selectTiles)->Apply(sizes)->Iterations(5);
BENCHMARK(selectSigns)->Apply(sizes);
BENCHMARK(selectAll)->Apply(sizes)->Iterations(5);
BENCHMARK(moveDrop)->Apply(sizes)->Iterations(3);
BENCHMARK(deleteAll)->Apply(sizes)->Iterations(3);
BENCHMARK_CAPTURE(undoRedo, place_undo, &placeOne, false)->Apply(sizes)->Iterations(3);
BENCHMARK_CAPTURE(undoRedo, place_redo, &placeOne, true)->Apply(sizes)->Iterations(3);
BENCHMARK_CAPTURE(undoRedo, moveDrop_undo, &moveAndDropHalf, false)->Apply(sizes)->Iterations(3);
BENCHMARK_CAPTURE(undoRedo, moveDrop_redo, &moveAndDropHalf, true)->Apply(sizes)->Iterations(3);
BENCHMARK_CAPTURE(undoRedo, delete_undo, &deleteWhole, false)->Apply(sizes)->Iterations(3);
BENCHMARK_CAPTURE(undoRedo, delete_redo, &deleteWhole, true)->Apply(sizes)->Iterations(3);
BENCHMARK_CAPTURE(undoRedo, paste_undo, &pasteWhole, false)->Apply(sizes)->Iterations(3);
BENCHMARK_CAPTURE(undoRedo, paste_redo, &pasteWhole, true)->Apply(sizes)->Iterations(3);
BENCHMARK(copyAll)->Apply(sizes)->Iterations(5);
BENCHMARK(paste)->Apply(sizes)->Iterations(3);
BENCHMARK(editInPlace)->Apply(sizes)->Iterations(3);
BENCHMARK(selectEveryType)->Apply(sizes)->Iterations(5);
BENCHMARK(copyEveryType)->Apply(sizes)->Iterations(5);
BENCHMARK(pasteEveryType)->Apply(sizes)->Iterations(3);
BENCHMARK(open)->Apply(sizes)->Iterations(3);
BENCHMARK(save)->Apply(sizes)->Iterations(5);

BENCHMARK_MAIN();
