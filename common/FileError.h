#pragma once

#include <stdexcept>
#include <string>

// A file the game cannot go on with: what() is the whole message for the player (it names the file
// and what is wrong with it), getFile() the file alone. Readers throw it; the program's edge shows it.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& file, const std::string& message)
        : std::runtime_error(message), file(file) {}

    const std::string& getFile() const { return file; }

private:
    std::string file;
};
