/*
 * Builds each document test's surroundings. SetUp makes every message box fail the test, clears
 * what earlier tests left behind, gives the test an empty folder, installs a five-type catalogue
 * with type 0 current, and adds a new editing entity to the world. TearDown deletes the world and
 * engine state singletons and removes the process's folder. The helpers drive the entity through
 * the engine's mouse variables and pass every save and load outcome through keep, so messages()
 * returns what they said.
 */
#include "DocumentFixture.h"
#include "tests/editor_document/BenchLevel.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <unistd.h>

#include "editor/document/LevelFile.h"
#include "editor/document/SelectionEnt.h"
#include "editor/framework/CEngineState.h"
#include "editor/framework/CWorld.h"

void DocumentTest::SetUp() {
    dialogs = std::make_unique<win32::ScriptedDialogs>();
    // Below the windows nothing shows a box, not even for an image the run lacks.
    dialogs->onUnexpected = [](const win32::DialogCall& call) { ADD_FAILURE() << "a box: " << call.text; };
    // Messages and held keys from an earlier test are cleared so they do not carry into this one.
    told.clear();
    win32::releaseAllKeys();
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    // A folder of this process's own: the suite may run in other build trees at the same time.
    dir = testing::TempDir() + "ed_document-" + std::to_string(getpid()) + "/" + info->test_suite_name() +
          "_" + info->name();
    // Anything left in this test's folder by an earlier run is removed before the folder is made
    // again, empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    state = CEngineState::instance();
    world = CWorld::instance();
    state->brushSets = smallCatalogue();
    // Type 0, with 50 x 50 cells, is current before the entity exists; the tests' click points
    // assume that grid.
    selectType(0);
    sel = new SelectionEnt(state->document);
    // The world owns the entity from here; CWorld::deleteInstance in TearDown deletes it.
    world->entities.add(sel);
}

void DocumentTest::TearDown() {
    CWorld::deleteInstance();
    CEngineState::deleteInstance();
    dialogs.reset();
    win32::releaseAllKeys();
    std::error_code ignored;
    // The parent is the per-process folder, so every test folder under it goes too; errors are
    // ignored.
    std::filesystem::remove_all(std::filesystem::path(dir).parent_path(), ignored);
}

BrushSetList DocumentTest::smallCatalogue() {
    BrushSetList list;
    struct Type {
        int snapX, snapY;
        bool number, text;
    };
    // Types 2 and 3 are alike; each type gets three choices, c0 to c2, all with the same image
    // style.
    for (Type t : {Type{50, 50, false, false}, Type{10, 10, true, false}, Type{100, 50, false, false},
                   Type{100, 50, false, false}, Type{100, 50, true, true}}) {
        BrushSet set;
        set.snapX = t.snapX;
        set.snapY = t.snapY;
        BrushAttribute kind;
        for (int c = 0; c < 3; ++c)
            kind.addChoice("c" + std::to_string(c), "image:images/aset.png;", "", false);
        set.addAttribute(kind);
        if (t.number) {
            BrushAttribute n;
            n.kind = BrushAttribute::Number;
            n.defaultText = "7";
            n.print = true;
            set.addAttribute(n);
        }
        if (t.text) {
            BrushAttribute s;
            s.kind = BrushAttribute::FreeText;
            s.defaultText = "song";
            set.addAttribute(s);
        }
        list.add(set);
    }
    return list;
}

void DocumentTest::selectType(std::uint32_t type) {
    selectBlockType(*state, type);
}

void DocumentTest::pointAt(int x, int y) {
    state->variables.get("mouseX")->value = x;
    state->variables.get("mouseY")->value = y;
    sel->update();
}

void DocumentTest::click(int x, int y) {
    pointAt(x, y);
    sel->placeBlock();
}

int DocumentTest::variable(const char* name) {
    return state->variables.get(name)->value;
}

bool DocumentTest::keep(const FileOutcome& outcome) {
    // Only non-empty messages are kept; the result is whether the action was done.
    if (!outcome.message.empty())
        told.push_back(outcome.message);
    return outcome.done;
}

bool DocumentTest::save(const std::string& path) {
    return keep(state->document.save(path, state->brushSets));
}

bool DocumentTest::load(const std::string& path, LevelReadReport* report) {
    return keep(sel->loadLevel(path, report));
}

void DocumentTest::setHeaderValue(std::size_t item, const std::string& value) {
    std::vector<LevelInfoItem> header = state->document.header();
    // at() throws std::out_of_range for an item past the header's end.
    header.at(item).value = value;
    state->document.defineHeader(header);
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses make this a variable rather than a function declaration.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
