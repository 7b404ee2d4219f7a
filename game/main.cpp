#include "common/FileError.h"
#include "game/app/Entry.h"
#include "game/app/GameApplication.h"
#include "game/screens/DirectPlay.h"

#include <boost/filesystem.hpp>

#include <cstdint>
#include <iostream>
#include <string>

namespace {

const char* const Usage =
    "Usage: korvanth [--help] [--version] [--level FILE [--difficulty easy|medium|hard]]\n";

// What the command line asks for when the game is to start: a level to play straight away (with
// its difficulty, 1 easy to 3 hard), or none for the main menu.
struct Start {
    std::string level;
    std::uint16_t difficulty = 1;
};

// A command-line path as the player meant it: relative to the folder the game was started from.
std::string fromStartFolder(const std::string& path) {
    boost::system::error_code error;
    const boost::filesystem::path folder = boost::filesystem::current_path(error);
    return error ? path : boost::filesystem::absolute(path, folder).lexically_normal().string();
}

int refuse(const std::string& why) {
    std::cerr << "korvanth: " << why << "\n" << Usage;
    return 2;
}

// Answers --help and --version, reads --level and --difficulty; refuses anything else with the usage
// line and exit status 2. Returns -1 when the game is to start.
int answerCommandLine(int argc, char** argv, Start& start) {
    bool help = false, version = false, difficultyGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takesValue = arg == "--level" || arg == "--difficulty";
        if (takesValue && i + 1 == argc)
            return refuse("option '" + arg + "' needs a value");
        if (arg == "--help") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--level") {
            start.level = argv[++i];
            if (start.level.empty())
                return refuse("option '--level' needs a level file");
        } else if (arg == "--difficulty") {
            const std::uint16_t difficulty = DirectPlay::difficultyNamed(argv[++i]);
            if (difficulty == 0)
                return refuse(std::string("unknown difficulty '") + argv[i] + "' (easy, medium or hard)");
            start.difficulty = difficulty;
            difficultyGiven = true;
        } else {
            return refuse(std::string(arg[0] == '-' ? "unknown option" : "unexpected argument") + " '" + arg +
                          "'");
        }
    }
    if (difficultyGiven && start.level.empty() && !help && !version)
        return refuse("option '--difficulty' goes with '--level'");
    if (help)
        std::cout << Usage
                  << "Korvanth, a third-person 3D puzzle platformer.\n\n"
                     "  --help                print this help and exit\n"
                     "  --version             print the version and exit\n"
                     "  --level FILE          play the level file straight away, without the menus;\n"
                     "                        the game ends when the level is left or finished\n"
                     "  --difficulty LEVEL    the difficulty it is played on: easy (the default),\n"
                     "                        medium or hard\n";
    else if (version)
        std::cout << "korvanth " KORV_VERSION "\n";
    return help || version ? 0 : -1;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer: Ogre's image codec (Codec_STBI) hands Ogre pixels it allocated with malloc,
// and Ogre frees them with delete[], a mismatch inside the system's libraries that would stop the
// game at its first texture. ASan's other checks stay on (and ASAN_OPTIONS still overrides).
extern "C" const char* __asan_default_options() {
    return "alloc_dealloc_mismatch=0";
}
#endif

int main(int argc, char** argv) {
    Start start;
    const int answered = answerCommandLine(argc, argv, start);
    if (answered >= 0)
        return answered;
    // Taken before the entry moves to the program's folder.
    const std::string level = start.level.empty() ? "" : fromStartFolder(start.level);
    enterProgramFolder();
    if (!usePlayerFolders())
        return 1;
    // A level that cannot be read is said in the game's box before Ogre's settings dialog shows.
    if (!level.empty()) {
        try {
            DirectPlay::choose(level, start.difficulty);
        } catch (const FileError& e) {
            reportError(e.what());
            return 1;
        }
    }
    GameApplication app;
    return runApplication(app);
}
