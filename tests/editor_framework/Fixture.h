// Shared set-up of the framework tests: fresh singletons per test, a scratch folder, the
// framework's error reports gathered, and any message box (the framework shows none) a failure.
#pragma once

#include "platform/win32/win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file in this test's scratch folder, written with the given bytes.
    std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes);
    std::string writeText(const std::string& name, const std::string& text);
    std::string scratch(const std::string& name) const { return dir + "/" + name; }
    // A screenshot the editor wrote into the player's own level folder.
    std::string shot(const std::string& name) const {
        return dir + "/XDG_DATA_HOME/korvanth/UserCreated/" + name;
    }
    // The framework's error reports so far (ErrorReports).
    std::vector<std::string> messages() const;

    std::string dir;
    std::unique_ptr<win32::ScriptedDialogs> dialogs;

private:
    mutable std::vector<std::string> reports;
};

// Bytes of a raw indexed image: width, height (little-endian) then the indexes.
std::vector<std::uint8_t> rawImage(std::int32_t w, std::int32_t h, const std::vector<std::uint8_t>& indexes);
