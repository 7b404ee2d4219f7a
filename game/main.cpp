#include "game/app/Entry.h"
#include "game/app/GameApplication.h"

#include <cstring>
#include <iostream>

namespace {

const char* const Usage = "Usage: korvanth [--help] [--version]\n";

// Answers --help and --version; refuses anything else with the usage line and exit status 2.
// Returns -1 when the game is to start.
int answerCommandLine(int argc, char** argv) {
    bool help = false, version = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0)
            help = true;
        else if (std::strcmp(argv[i], "--version") == 0)
            version = true;
        else {
            std::cerr << "korvanth: " << (argv[i][0] == '-' ? "unknown option" : "unexpected argument")
                      << " '" << argv[i] << "'\n"
                      << Usage;
            return 2;
        }
    }
    if (help)
        std::cout << Usage
                  << "Korvanth, a third-person 3D puzzle platformer.\n\n"
                     "  --help     print this help and exit\n"
                     "  --version  print the version and exit\n";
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
    const int answered = answerCommandLine(argc, argv);
    if (answered >= 0)
        return answered;
    enterProgramFolder();
    if (!usePlayerFolders())
        return 1;
    GameApplication app;
    return runApplication(app);
}
