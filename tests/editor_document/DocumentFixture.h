// Fresh engine state and world per test, a small catalogue, and message boxes that record
// instead of blocking (the document and the framework below it show none).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/document/LevelDocument.h"
#include "platform/win32/win32.h"

class CEngineState;
class CWorld;
class SelectionEnt;
struct LevelReadReport;

// A file's bytes as they are on disk (empty when it cannot be read).
std::string readBytes(const std::string& path);

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shaped as the level file's families (the type is the family): type 0 one choice list (cells
    // 50 x 50); type 1 a choice list and a printed number (10 x 10); types 2 and 3 one choice list
    // (100 x 50); type 4 a choice list, a number and a text (100 x 50), as a trigger's class, target
    // and music.
    static BrushSetList smallCatalogue();
    // Makes the type current as the tool panel does: brush values from the definitions, snaps set.
    void selectType(std::uint32_t type);
    // Moves the mouse and runs one frame of the editing entity.
    void pointAt(int x, int y);
    void click(int x, int y);
    int variable(const char* name);
    std::string scratch(const std::string& name) const { return dir + "/" + name; }
    // Save and load as the main window does: what the outcome says is kept for messages().
    bool save(const std::string& path);
    bool load(const std::string& path, LevelReadReport* report = nullptr);
    // Sets one header item's value, outside the history.
    void setHeaderValue(std::size_t item, const std::string& value);
    // What saves and loads have said so far.
    std::vector<std::string> messages() const { return told; }

    CEngineState* state = nullptr;
    CWorld* world = nullptr;
    SelectionEnt* sel = nullptr;  // owned by the world
    std::string dir;
    std::unique_ptr<win32::ScriptedDialogs> dialogs;

private:
    bool keep(const FileOutcome& outcome);
    std::vector<std::string> told;
};
