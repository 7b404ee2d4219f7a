/*
 * Gives one test a private folder named by the test name and process id, emptied on construction
 * and deleted on destruction; file builds paths inside it, while write and read move whole files
 * in binary.
 */
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A fresh folder (under build/tests unless another base is given) for the files one test writes,
// removed when the test ends.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name,
                           const std::string& base = std::string(KORV_BINARY_DIR) + "/tests")
        : path(base + "/menus-" + name + "-" + std::to_string(getpid())) {
        // Clears anything left under the same name, so the test starts with an empty folder.
        std::system(("rm -rf '" + path + "'").c_str());
        mkdir(path.c_str(), 0755);
    }
    ~ScratchFolder() {
        // Gives back write permission first, since removing the entries needs it if the test took
        // it away.
        chmod(path.c_str(), 0755);
        std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
    // Returns the written file's full path.
    std::string write(const std::string& name, const std::string& content) const {
        std::ofstream(file(name).c_str(), std::ios::binary) << content;
        return file(name);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name).c_str(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string path;
};
