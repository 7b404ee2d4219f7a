/*
 * Sets up and tears down each framework test around a private scratch folder. SetUp fixes the data
 * path and rebuilds the folder from the process id and the test's names. It then points the XDG
 * folders inside it, installs scripted dialogs that fail the test on any message box, drains
 * earlier error reports and releases every key. TearDown deletes the world and engine-state
 * singletons, drops the dialogs, key hook and manual clock, and removes the folder. messages
 * gathers reports across calls, because taking them empties the framework's queue.
 */
#include "tests/editor_framework/Fixture.h"

#include "editor/framework/CEngineState.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/DataPath.h"
#include "editor/framework/ErrorReports.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

void FrameworkTest::SetUp() {
    dataPath("");  // the initial directory is build/bin, fixed before any test changes folders
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the suite and test names keep concurrent runs and separate tests out of
    // each other's folders. remove_all then clears anything left from a run with the same name.
    dir = (std::filesystem::temp_directory_path() /
           ("ef_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name()))
              .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The player's folders (where screenshots go) lie in the scratch folder, not in the home of
    // whoever runs the tests.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        setenv(variable, (dir + "/" + variable).c_str(), 1);
    dialogs = std::make_unique<win32::ScriptedDialogs>();
    dialogs->onUnexpected = [](const win32::DialogCall& call) { ADD_FAILURE() << "a box: " << call.text; };
    // Discards reports raised before this test, so messages shows only this test's own.
    ErrorReports::take();
    reports.clear();
    win32::releaseAllKeys();
}

void FrameworkTest::TearDown() {
    // Deleting the singletons lets the next test's instance() start from default state, such as a
    // time step of 0.25.
    CWorld::deleteInstance();
    CEngineState::deleteInstance();
    dialogs.reset();
    win32::setKeyPollHook(nullptr);
    win32::releaseAllKeys();
    win32::useRealClock();
    std::filesystem::remove_all(dir);
}

std::string FrameworkTest::writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = scratch(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string FrameworkTest::writeText(const std::string& name, const std::string& text) {
    return writeFile(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::string> FrameworkTest::messages() const {
    // Reports are appended to the kept list, so repeated calls, such as indexing messages()
    // several times, all see every report so far.
    for (const std::string& report : ErrorReports::take())
        reports.push_back(report);
    return reports;
}

std::vector<std::uint8_t> rawImage(std::int32_t w, std::int32_t h, const std::vector<std::uint8_t>& indexes) {
    std::vector<std::uint8_t> bytes;
    // Each dimension takes four bytes, least significant first, so a width of 64 becomes 40 00 00
    // 00.
    for (std::int32_t v : {w, h})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    bytes.insert(bytes.end(), indexes.begin(), indexes.end());
    return bytes;
}
