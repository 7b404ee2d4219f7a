// The editing entity: cursor, placing, erasing, selecting, moving, deleting and finding; block
// entities, style strings and selection markers.
#include "DocumentFixture.h"
#include "tests/editor_document/BenchLevel.h"

#include "editor/document/BlockChange.h"

#include "editor/document/MapBlock.h"
#include "editor/document/SelectBlock.h"
#include "editor/document/SelectionEnt.h"
#include "editor/document/StyleSprite.h"
#include "editor/framework/CBitmap.h"
#include "editor/framework/CEngineState.h"
#include "editor/framework/CText.h"
#include "editor/framework/CWorld.h"

namespace {

std::vector<std::pair<int, int>> cellsOf(const BlockList& blocks) {
    std::vector<std::pair<int, int>> cells;
    for (const BlockRecord& r : blocks)
        cells.emplace_back(r.gx, r.gy);
    return cells;
}

using Cells = std::vector<std::pair<int, int>>;

}  // namespace

using EditingTest = DocumentTest;
using BlockEntityTest = DocumentTest;

TEST_F(EditingTest, CursorSnapsToCellCentres) {
    struct Case {
        int snapX, snapY;
        float camX, camY;
        int mouseX, mouseY;
        float x, y;
    };
    const Case cases[] = {
        {50, 50, 0, 0, 130, 70, 125, 75},  {100, 50, 0, 0, 130, 70, 150, 75},
        {50, 50, 200, 0, 10, 10, 225, 25}, {5, 5, 0, 0, 12, 3, 12.5f, 2.5f},
        {0, -3, 0, 0, 130, 70, 125, 75},  // no usable snap: cells of 50
    };
    for (const Case& c : cases) {
        state->variables.get("snapX")->value = c.snapX;
        state->variables.get("snapY")->value = c.snapY;
        state->camera.x = c.camX;
        state->camera.y = c.camY;
        pointAt(c.mouseX, c.mouseY);
        EXPECT_FLOAT_EQ(sel->position.x, c.x) << c.snapX << " " << c.mouseX;
        EXPECT_FLOAT_EQ(sel->position.y, c.y) << c.snapY << " " << c.mouseY;
        EXPECT_FLOAT_EQ(sel->position.z, 20.0f);
        ASSERT_NE(sel->cursor, nullptr);
        EXPECT_FLOAT_EQ(sel->cursor->position.x, c.x);
        EXPECT_TRUE(sel->cursor->isTransparent());
    }
    EXPECT_EQ(state->findEntity("selection"), sel);
}

TEST_F(EditingTest, CursorImageFollowsTheStyle) {
    struct Case {
        const char* style;
        const char* image;
    };
    for (const Case& c : {Case{"image:pics/cursor.png;", "pics/cursor.png"},
                          Case{"image:pics/cursor.jpg;", "pics/cursor.png"},
                          Case{"alpha:1;", "images/aset.png"}, Case{"image:x.tga", "x.tga"}}) {
        state->brushSets.currentSet().attributes[0].choices[0].style = c.style;
        sel->updateCursorImage();
        ASSERT_NE(sel->cursor, nullptr);
        ASSERT_EQ(sel->cursor->getAnimationCount(), 1) << c.style;
        const std::string path = sel->cursor->animations[0].image->getPath();
        EXPECT_EQ(path.substr(path.size() - std::string(c.image).size()), c.image) << c.style;
    }
}

TEST_F(EditingTest, PlacingReplacesOnlyTheSameTypeInTheCell) {
    click(130, 70);
    state->brush.values()[0].choice = 1;
    click(140, 60);  // same cell, same type: replaced
    ASSERT_EQ(sel->blocks.size(), 1u);
    EXPECT_EQ(state->document.records().front().values()[0].choice, 1);
    EXPECT_EQ(variable("saved"), 0);

    selectType(2);  // 100 x 50 cells
    click(130, 70);
    ASSERT_EQ(sel->blocks.size(), 2u);
    EXPECT_EQ(cellsOf(state->document.records()), (Cells{{2, 1}, {1, 1}}));

    selectType(0);
    click(175, 75);
    EXPECT_EQ(sel->blocks.size(), 3u);
    // Erasing where nothing is, or painting the very block that is there, changes nothing: the
    // level stays saved, and the painted block keeps its place in the level's order.
    state->variables.get("saved")->value = 1;
    const BlockList before = state->document.records();
    pointAt(400, 400);
    sel->eraseBlock();
    click(175, 75);
    EXPECT_EQ(sel->blocks.size(), 3u);
    EXPECT_EQ(cellsOf(state->document.records()), cellsOf(before));
    EXPECT_EQ(variable("saved"), 1);
}

TEST_F(EditingTest, SmallCellsEraseByDistanceInPlacementOrder) {
    selectType(1);    // 10 x 10
    click(100, 100);  // centre (105, 105)
    click(120, 100);  // centre (125, 105)
    ASSERT_EQ(sel->blocks.size(), 2u);
    pointAt(110, 100);  // (115, 105): both within 20, the first placed goes
    sel->eraseBlock();
    ASSERT_EQ(sel->blocks.size(), 1u);
    EXPECT_FLOAT_EQ(sel->blocks[0]->position.x, 125.0f);
    pointAt(200, 200);
    sel->eraseBlock();
    EXPECT_EQ(sel->blocks.size(), 1u);
}

TEST_F(EditingTest, ErasingASelectedBlockDropsItsMarker) {
    click(25, 25);
    click(75, 25);
    sel->selectAt(25, 25);
    sel->selectAt(75, 25);
    ASSERT_EQ(sel->markers.size(), 2u);
    const std::size_t entities = world->entities.size();
    pointAt(25, 25);
    sel->eraseBlock();
    ASSERT_EQ(sel->selected.size(), 1u);
    EXPECT_EQ(sel->markers.size(), 1u);
    EXPECT_EQ(sel->selected[0], sel->blocks[0]);
    EXPECT_EQ(world->entities.size(), entities - 2);  // the block's sprite and the marker's
}

TEST_F(EditingTest, RectangleSelectionEitherDirection) {
    struct Case {
        int fromX, fromY, toX, toY;
    };
    for (const Case& c : {Case{25, 25, 125, 75}, Case{125, 75, 25, 25}}) {
        state->document.reset();
        for (int x = 25; x < 300; x += 50)
            for (int y = 25; y < 200; y += 50)
                click(x, y);
        pointAt(c.fromX, c.fromY);
        win32::setKeyDown(VK_LBUTTON, true);
        sel->beginRectSelect();
        pointAt(c.toX, c.toY);
        EXPECT_TRUE(sel->rectSelecting);
        win32::setKeyDown(VK_LBUTTON, false);
        pointAt(c.toX, c.toY);  // the frame after the release ends the rectangle
        EXPECT_FALSE(sel->rectSelecting);
        EXPECT_EQ(sel->selected.size(), 6u) << c.fromX;
        EXPECT_EQ(sel->markers.size(), 6u);
        sel->selectAt(75, 25);  // selected already
        EXPECT_EQ(sel->markers.size(), 6u);
        sel->clearSelection();
    }
}

TEST_F(EditingTest, NewestBlockOfTheCurrentTypeIsSelected) {
    click(25, 25);
    // A second block in one cell comes only from a file or a move; put one there directly.
    appendBlocks(*state, 0, {{30, 30}});
    selectType(2);
    click(25, 25);
    selectType(0);
    sel->selectAt(25, 25);
    ASSERT_EQ(sel->selected.size(), 1u);
    EXPECT_EQ(sel->selected[0], sel->blocks[1]);
}

TEST_F(EditingTest, MoveIsClampedAndDropRemovesCoveredBlocks) {
    click(25, 25);
    click(75, 25);
    click(125, 25);
    selectType(2);
    click(120, 20);  // another type in the target cell is kept
    selectType(0);
    sel->selectAt(25, 25);
    sel->selectAt(75, 25);

    // Leftward past the edge: clamped to no move at all.
    win32::setKeyDown(VK_LBUTTON, true);
    pointAt(125, 25);
    sel->beginMove();
    pointAt(25, 25);
    sel->moveSelection();
    EXPECT_FLOAT_EQ(sel->markers[0]->position.x, 25.0f);
    EXPECT_FLOAT_EQ(sel->selected[0]->position.x, 25.0f);

    state->variables.get("saved")->value = 1;
    pointAt(75, 25);
    sel->moveSelection();  // one cell right: the blocks now stand at 75 and 125
    EXPECT_TRUE(sel->isMoving());
    EXPECT_EQ(variable("saved"), 0);  // a move is a step of the history as it is made
    EXPECT_EQ(sel->blocks.size(), 4u);
    // The button goes up: the selection lands, in the same step.
    win32::setKeyDown(VK_LBUTTON, false);
    pointAt(75, 25);
    EXPECT_FALSE(sel->isMoving());
    EXPECT_EQ(state->document.history().stepCount(), 5u);
    ASSERT_EQ(sel->blocks.size(), 3u);  // the unselected block that stood at 125 is gone
    EXPECT_TRUE(sel->hasSelection());
    EXPECT_EQ(cellsOf(state->document.records()), (Cells{{1, 0}, {2, 0}, {1, 0}}));
    EXPECT_EQ(sel->blocks[2]->type, 2);
}

TEST_F(EditingTest, MovedBlocksOfAnotherTypeKeepTheirCellsInStep) {
    selectType(2);   // 100 x 50
    click(150, 25);  // cell (1, 0), centre (150, 25)
    sel->selectAt(150, 25);
    selectType(0);  // 50 x 50 grid from now on
    pointAt(25, 25);
    sel->beginMove();
    pointAt(125, 75);
    sel->moveSelection();  // by (100, 50)
    ASSERT_EQ(sel->blocks.size(), 1u);
    EXPECT_FLOAT_EQ(sel->blocks[0]->position.x, 250.0f);
    // Drawn at x 250 on its own 100-wide grid: column 2, not 1 + 100 / 50.
    EXPECT_EQ(cellsOf(state->document.records()), (Cells{{2, 1}}));
}

TEST_F(EditingTest, ReleasingTheButtonEndsAMove) {
    click(25, 25);
    sel->selectAt(25, 25);
    win32::setKeyDown(VK_LBUTTON, true);
    pointAt(25, 25);
    sel->beginMove();
    pointAt(75, 25);
    EXPECT_TRUE(sel->isMoving());
    win32::setKeyDown(VK_LBUTTON, false);
    pointAt(75, 25);
    EXPECT_FALSE(sel->isMoving());
    EXPECT_FLOAT_EQ(sel->blocks[0]->position.x, 75.0f);
    EXPECT_EQ(state->document.records().front().gx, 1);
}

TEST_F(EditingTest, DeleteClearAndFind) {
    state->variables.get("saved")->value = 1;
    sel->deleteSelected();  // nothing selected: no edit
    EXPECT_EQ(variable("saved"), 1);

    click(25, 25);
    click(75, 25);
    click(125, 25);
    sel->selectAt(75, 25);
    sel->deleteSelected();
    EXPECT_EQ(sel->blocks.size(), 2u);
    EXPECT_FALSE(sel->hasSelection());
    EXPECT_EQ(cellsOf(state->document.records()), (Cells{{0, 0}, {2, 0}}));

    EXPECT_TRUE(sel->findBlock());  // the newest start save point
    EXPECT_FLOAT_EQ(state->camera.x, 125.0f);
    state->brush.values()[0].choice = 1;
    click(225, 125);
    EXPECT_TRUE(sel->findBlock());
    EXPECT_FLOAT_EQ(state->camera.x, 125.0f);

    state->document.defineHeader({LevelInfoItem{"levelName", "Untitled", 0, "Cave"}});
    state->document.reset();  // a new level: no blocks, the header at its defaults
    EXPECT_TRUE(sel->blocks.empty());
    EXPECT_TRUE(state->document.records().empty());
    EXPECT_EQ(state->document.header()[0].value, "Untitled");
    EXPECT_FALSE(sel->findBlock());

    selectType(2);
    click(25, 25);
    EXPECT_FALSE(sel->findBlock());
}

TEST_F(EditingTest, EmptyCatalogueNeverFails) {
    state->brushSets = BrushSetList();
    state->variables.get("snapX")->value = 0;
    state->variables.get("snapY")->value = 0;
    pointAt(130, 70);
    sel->updateCursorImage();
    sel->placeBlock();
    sel->eraseBlock();
    sel->selectAt(10, 10);
    EXPECT_TRUE(sel->blocks.empty());
    EXPECT_FLOAT_EQ(sel->position.x, 125.0f);
}

TEST_F(EditingTest, WorldTeardownWithBlocksAndSelection) {
    click(25, 25);
    click(75, 25);
    sel->selectAt(25, 25);
    CWorld::deleteInstance();  // deletes the editing entity with everything it owns
    world = CWorld::instance();
    EXPECT_EQ(state->document.records().size(), 2u);  // the level is the document's, not the view's
    EXPECT_EQ(state->findEntity("selection"), nullptr);
}

TEST_F(BlockEntityTest, RecordDepthLabelAndMove) {
    selectType(1);  // printed number 7
    state->variables.get("snapX")->value = 50;
    state->variables.get("snapY")->value = 50;
    appendBlocks(*state, 7, {{75, 125}});  // a type the catalogue lacks
    MapBlock* block = sel->blocks.back();
    EXPECT_FLOAT_EQ(block->position.z, 386.0f);
    ASSERT_NE(block->label, nullptr);
    EXPECT_EQ(block->label->joined(), "7\n");
    ASSERT_EQ(block->record, &state->document.records().back());
    EXPECT_EQ(block->record->gx, 1);
    EXPECT_EQ(block->record->gy, 2);
    EXPECT_EQ(block->choiceOf(0), 0);
    EXPECT_EQ(block->choiceOf(5), -2);

    state->brushSets = BrushSetList();  // no catalogue: the current grid applies
    auto move = std::make_unique<BlockChange>(state->document);
    const PlacedBlock& at = *state->document.find(block->order);
    move->move(block->order, BlockPlace{at.x, at.y, at.record->gx, at.record->gy},
               MapBlock::placeOf(3, 175, 75));
    state->document.run(std::move(move));
    EXPECT_EQ(block->record->gx, 3);
    EXPECT_EQ(block->record->gy, 1);
    ASSERT_NE(block->sprite, nullptr);
    EXPECT_FLOAT_EQ(block->sprite->position.x, 175.0f);

    const std::size_t texts = world->texts.size();
    auto removal = std::make_unique<BlockChange>(state->document);
    removal->remove(*state->document.find(block->order));
    state->document.run(std::move(removal));
    EXPECT_EQ(world->texts.size(), texts - 1);
    EXPECT_TRUE(state->document.records().empty());
    EXPECT_TRUE(sel->blocks.empty());
}

TEST_F(BlockEntityTest, BlockZeroHasDepth400AndNoLabelLines) {
    appendBlocks(*state, 0, {{25, 25}});
    const MapBlock& block = *sel->blocks.back();
    EXPECT_FLOAT_EQ(block.position.z, 400.0f);
    EXPECT_EQ(block.label->lineCount(), 0u);
}

TEST_F(BlockEntityTest, StyleStrings) {
    struct Case {
        const char* key;
        const char* style;
        std::string text;
        float number;
    };
    for (const Case& c :
         {Case{"red", "infrared:0.2;red:0.5;", "0.2", 0.2f}, Case{"alpha", "alpha: 0.5 ;", "0.5", 0.5f},
          Case{"alpha", "scale:2", "", 9.0f}, Case{"alpha", "alpha:x;", "x", 9.0f},
          Case{"image", "image: a  b.png", "a b.png", 9.0f}}) {
        EXPECT_EQ(styleText(c.key, c.style), c.text) << c.style;
        EXPECT_FLOAT_EQ(styleNumber(c.key, c.style, 9.0f), c.number) << c.style;
    }
}

TEST_F(BlockEntityTest, StyledSprites) {
    struct Case {
        const char* style;
        bool made, transparent, colored;
        float rotation, scale;
    };
    const Case cases[] = {
        {"", true, false, false, 0, 1},
        {"image:pics/a.gif;", false, false, false, 0, 1},
        {"image:pics/a.jpg;", true, false, false, 0, 1},
        {"alpha:0.5;", true, true, false, 0, 1},
        {"red:0.9;", true, false, true, 0, 1},
        {"red:1;green:1;blue:1;", true, false, false, 0, 1},
        {"rotation:90;rotX:10;scale:2;", true, false, false, 100, 2},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CSprite> sprite(createStyledSprite(c.style));
        ASSERT_EQ(sprite != nullptr, c.made) << c.style;
        if (!sprite)
            continue;
        EXPECT_EQ(sprite->isTransparent(), c.transparent) << c.style;
        EXPECT_EQ(sprite->colored, c.colored) << c.style;
        EXPECT_FLOAT_EQ(sprite->rotation.x, c.rotation) << c.style;
        EXPECT_FLOAT_EQ(sprite->scale.x, c.scale) << c.style;
    }
}

TEST_F(BlockEntityTest, MarkerScaleAndMove) {
    struct Case {
        int snapX, snapY;
        float sx, sy;
    };
    for (const Case& c : {Case{50, 50, 5, 5}, Case{20, 40, 2, 4}, Case{0, 0, 5, 5}}) {
        state->variables.get("snapX")->value = c.snapX;
        state->variables.get("snapY")->value = c.snapY;
        SelectBlock marker(25, 25);
        state->variables.get("snapX")->value = 10;  // a later change of cells keeps the scale
        EXPECT_FLOAT_EQ(marker.scale.x, c.sx);
        EXPECT_FLOAT_EQ(marker.scale.y, c.sy);
        ASSERT_NE(marker.sprite, nullptr);
        EXPECT_FLOAT_EQ(marker.sprite->scale.y, c.sy);
        marker.move(50, -50);
        EXPECT_FLOAT_EQ(marker.sprite->position.x, 75.0f);
        EXPECT_FLOAT_EQ(marker.sprite->position.y, -25.0f);
        EXPECT_FLOAT_EQ(marker.position.z, 40.0f);
        marker.releaseSprite();
        EXPECT_EQ(marker.sprite, nullptr);
    }
}

TEST_F(EditingTest, RectangleOnAFineGridSelectsCellByCellInColumnOrder) {
    selectType(1);  // 10 x 10
    // Placed out of order; the rectangle takes them column by column, each row down.
    for (auto [x, y] : {std::pair{205, 35}, {25, 155}, {25, 35}, {295, 5}, {405, 35}})
        click(x, y);
    using Marks = std::vector<std::pair<float, float>>;
    const Marks inSmall = {{25, 35}, {25, 155}, {205, 35}, {295, 5}};
    Marks inHuge = inSmall;
    inHuge.emplace_back(405, 35);
    struct Case {
        int fromX, fromY, toX, toY;
        Marks expected;
    };
    // One cell (looked up directly), 600 cells and millions of cells (found from the blocks).
    for (const Case& c : {Case{25, 35, 25, 35, {{25, 35}}}, Case{5, 5, 295, 195, inSmall},
                          Case{5, 5, 50000, 50000, inHuge}}) {
        pointAt(c.fromX, c.fromY);
        sel->beginRectSelect();
        pointAt(c.toX, c.toY);
        sel->selectRect();
        Marks marks;
        for (const auto& m : sel->markers)
            marks.emplace_back(m->position.x, m->position.y);
        EXPECT_EQ(marks, c.expected) << c.toX;
        ASSERT_EQ(sel->selected.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_FLOAT_EQ(sel->selected[i]->position.x, c.expected[i].first);
        sel->clearSelection();
    }
}

TEST_F(EditingTest, CellsFollowMovesDeletesAndGridChanges) {
    click(25, 25);
    sel->selectAt(25, 25);
    pointAt(25, 25);
    sel->beginMove();
    pointAt(125, 25);  // the button is up: the move lands at once
    sel->clearSelection();
    sel->selectAt(25, 25);  // nothing stands there any more
    EXPECT_FALSE(sel->hasSelection());
    sel->selectAt(125, 25);
    ASSERT_EQ(sel->selected.size(), 1u);
    sel->deleteSelected();
    sel->selectAt(125, 25);
    EXPECT_FALSE(sel->hasSelection());

    // The same type on a coarser grid: the block at (75, 75) is now in cell (0, 0).
    click(75, 75);
    state->variables.get("snapX")->value = 100;
    state->variables.get("snapY")->value = 100;
    sel->selectAt(10, 10);
    ASSERT_EQ(sel->selected.size(), 1u);
    sel->selectAt(90, 90);  // the same cell: selected already
    EXPECT_EQ(sel->selected.size(), 1u);
    sel->clearSelection();
    pointAt(10, 10);
    sel->eraseBlock();
    EXPECT_TRUE(sel->blocks.empty());
}

TEST_F(EditingTest, DropTakesTheNewestCoveredBlockForEachLandedBlock) {
    // Three blocks in cell (2, 0), as a file can hold them; two blocks land there, one at a time.
    appendBlocks(*state, 0, {{125, 25}, {125, 25}, {125, 25}});
    const std::vector<MapBlock*> covered = sel->blocks;
    click(25, 25);
    click(75, 25);
    for (int landing : {75, 25}) {
        sel->selectAt(static_cast<float>(landing), 25);
        win32::setKeyDown(VK_LBUTTON, true);
        pointAt(landing, 25);
        sel->beginMove();
        pointAt(125, 25);
        sel->moveSelection();
        win32::setKeyDown(VK_LBUTTON, false);
        sel->release();
        sel->clearSelection();
    }
    // Each drop took the newest covered block still there; the landed blocks stay.
    ASSERT_EQ(sel->blocks.size(), 3u);
    EXPECT_EQ(sel->blocks[0], covered[0]);
    EXPECT_FLOAT_EQ(sel->blocks[1]->position.x, 125.0f);
    EXPECT_FLOAT_EQ(sel->blocks[2]->position.x, 125.0f);
}

// A new value for the selected blocks changes their entities in place: the same sprite takes the
// new style (or goes, for an image of no accepted kind), the label shows the new number, the
// markers stay and cover the block as drawn; undo brings every look back.
TEST_F(EditingTest, NewValuesRestyleTheSelectedBlocksInPlace) {
    BrushAttribute kind;
    kind.addChoice("plain", "image:images/aset.png;", "", true);
    kind.addChoice("large", "image:images/aset.png;scale:3;", "", false);
    kind.addChoice("not drawn", "image:pics/a.gif;", "", false);
    state->brushSets.sets[1].attributes[0] = kind;
    selectType(1);  // the choice above and a printed number (7) on a 10 x 10 grid
    appendBlocks(*state, 1, {{5, 5}, {15, 5}});
    sel->selectAll();
    ASSERT_EQ(sel->markers.size(), 2u);
    MapBlock* block = sel->blockWithOrder(state->document.blocks()[0].order);
    ASSERT_NE(block, nullptr);
    CSprite* const sprite = block->sprite;
    ASSERT_NE(sprite, nullptr);
    const SelectBlock* const marker = sel->markers[0].get();
    const float plainMarker = marker->scale.x;

    AttrValue value;
    value.choice = 1;
    sel->setSelectedValue(0, value, 0);
    EXPECT_EQ(block->sprite, sprite);
    EXPECT_FLOAT_EQ(sprite->scale.x, 3.0f);
    ASSERT_EQ(sel->markers[0].get(), marker);
    EXPECT_FLOAT_EQ(marker->scale.x, 3.0f * plainMarker);
    value.choice = 2;
    sel->setSelectedValue(0, value, 0);
    EXPECT_EQ(block->sprite, nullptr);
    EXPECT_FLOAT_EQ(marker->scale.x, 1.0f);  // the cell alone
    AttrValue number;
    number.number = 9;
    sel->setSelectedValue(1, number, 0);
    EXPECT_EQ(block->label->joined(), "9\n");
    EXPECT_EQ(sel->selected.size(), 2u);
    EXPECT_EQ(state->document.records().front().values()[0].choice, 2);

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(state->document.history().undo());
    EXPECT_EQ(sel->blockWithOrder(block->order), block);
    EXPECT_EQ(block->label->joined(), "7\n");
    ASSERT_NE(block->sprite, nullptr);
    EXPECT_FLOAT_EQ(block->sprite->scale.x, 1.0f);
    EXPECT_FLOAT_EQ(marker->scale.x, plainMarker);
    EXPECT_EQ(state->document.records().front().values()[0].choice, 0);
}
