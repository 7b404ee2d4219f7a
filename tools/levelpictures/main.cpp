// Draws the picture of every level in a folder, named by the level's "image:" key, or the pictures'
// legend strip.
// Usage: levelpictures <level folder> <picture folder>
//        levelpictures --legend <picture file>
#include "common/level/LevelFileName.h"
#include "common/level/LevelFileReader.h"
#include "tools/levelpictures/LevelPicture.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <fstream>
#include <iostream>

namespace fs = boost::filesystem;

namespace {
// The size of the campaign page's large preview; thumbnails show it scaled down.
constexpr int Width = 330;
constexpr int Height = 240;

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The picture of every level in the folder that names a picture of its own.
void drawFolder(const fs::path& levels, const fs::path& pictures) {
    std::vector<fs::path> files;
    for (fs::directory_iterator it(levels), end; it != end; ++it)
        if (fs::is_regular_file(it->status()) && isLevelFileName(it->path().filename().string()))
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    fs::create_directories(pictures);
    for (const fs::path& file : files) {
        std::ifstream in(file.string(), std::ios::binary);
        const LevelFile level = LevelFileReader::read(in);
        const std::string picture = level.header.text(LevelKey::Image);
        // Only a plain PNG name beside the level: never a path out of the folder.
        if (!LevelFileReader::isSafeRelativeName(picture) || !endsWith(picture, ".png") ||
            picture.find('/') != std::string::npos) {
            std::cerr << "levelpictures: " << file.string() << " names no picture of its own (\"" << picture
                      << "\"); none drawn\n";
            continue;
        }
        LevelPicture(level.blocks, Width, Height).draw().savePng((pictures / picture).string());
    }
}

void drawLegend(const fs::path& file) {
    if (file.has_parent_path())
        fs::create_directories(file.parent_path());
    LevelPicture::drawLegend().savePng(file.string());
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: levelpictures <level folder> <picture folder>\n"
                     "       levelpictures --legend <picture file>\n";
        return 2;
    }
    try {
        if (std::string(argv[1]) == "--legend")
            drawLegend(argv[2]);
        else
            drawFolder(argv[1], argv[2]);
    } catch (const std::string& error) {
        std::cerr << "levelpictures: " << error << "\n";
        return 1;
    }
    return 0;
}
