#pragma once

#include <fstream>
#include <string>
#include <unistd.h>

// A text file with given bytes in the test output folder, removed when the test ends.
class TempFile {
public:
    TempFile(const std::string& name, const std::string& content)
        : path(std::string(KORV_BINARY_DIR) + "/tests/" + std::to_string(getpid()) + "_" + name) {
        std::ofstream(path.c_str(), std::ios::binary) << content;
    }
    ~TempFile() { unlink(path.c_str()); }
    const std::string path;
};
