// The editor program: real windows through the FLTK backend, then the GUI kit's process entry
// around the editor's own entry.
#include "editor/framework/OwnFiles.h"
#include "editor/framework/PlayerFolders.h"
#include "editor/ui/EditorIcons.h"
#include "editor/ui/VersionInfo.h"
#include "editor/ui/runEditor.h"
#include "common/RegularFile.h"
#include "platform/fltk/FltkBackend.h"
#include "platform/fltk/ToolkitOptions.h"
#include "platform/win32/win32.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const NoDisplayMessage =
    "korvanth-editor: no X display could be opened (is DISPLAY set?); the editor needs a graphical session.";

const char* const kUsage = "Usage: korvanth-editor [--help] [--version] [--] [LEVEL.klf]\n";

// Reads the options; the first other argument (or the one after "--") is the level to open.
// Returns the exit status when the command line is answered (--help, --version: 0) or refused
// (an unknown option: 2), or -1 when the editor is to start.
int readCommandLine(int argc, char** argv, std::string& level) {
    bool help = false, version = false, options = true;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (options && std::strcmp(arg, "--") == 0)
            options = false;
        else if (options && std::strcmp(arg, "--help") == 0)
            help = true;
        else if (options && std::strcmp(arg, "--version") == 0)
            version = true;
        else if (options && arg[0] == '-' && arg[1] != '\0') {
            std::cerr << "korvanth-editor: unknown option '" << arg << "'\n" << kUsage;
            return 2;
        } else if (level.empty())
            level = arg;  // only the first level is opened
    }
    if (help)
        std::cout << kUsage
                  << "The Korvanth level editor: opens LEVEL.klf, or a new level when none is given.\n\n"
                     "  --help     print this help and exit\n"
                     "  --version  print the version and exit\n"
                     "  --         end of options: the next argument is the level\n";
    else if (version)
        std::cout << "korvanth-editor " << versionInfo::kProductVersion << "\n";
    return help || version ? 0 : -1;
}

// FLTK's options, kept with the player's other settings after the XDG rules in
// <config>/korvanth/.fltk/fltk.org/fltk.prefs. The editor reads and writes that file itself, as the
// game does its files (OwnFiles): read where it stands (a link, a FIFO or a folder there is no
// file of the editor's), written whole through a temporary file that replaces a link or a FIFO
// lying at the name. A folder or a file that cannot be read there is kept. FLTK only ever sees a
// copy in a private folder (win32fltk::readToolkitOptions).
void readToolkitOptions() {
    const std::string folder = PlayerFolders::configFolder();
    const std::string file = folder.empty() ? "" : folder + "/.fltk/fltk.org/fltk.prefs";
    std::string saved, problem;
    const OwnFiles::ReadResult read = file.empty()
                                          ? OwnFiles::ReadResult::Absent
                                          : OwnFiles::read(file, RegularFile::MaxBytes, saved, problem);
    const std::string now = win32fltk::readToolkitOptions(saved);
    if (file.empty() || (read == OwnFiles::ReadResult::Read && now == saved))
        return;
    if (read != OwnFiles::ReadResult::Kept && OwnFiles::write(file, now, problem))
        return;
    std::cerr << "korvanth-editor: " << file << " " << problem << "; FLTK's options are not kept.\n";
}

// The program's icon resources: both icon groups at every size, so the windows' own icon calls
// (LoadImage by resource id, WM_SETICON) carry the pictures.
void registerIcons() {
    for (int group : {kEditorIconGroup, kLevelFileIconGroup})
        for (int size : kIconSizes)
            win32::setIconResource(static_cast<WORD>(group), size, iconPixels(group, size));
}

}  // namespace

int main(int argc, char** argv) {
    std::string level;
    const int answered = readCommandLine(argc, argv, level);
    if (answered >= 0)
        return answered;

    // Started from any folder, the editor finds its data in its installed data folder or beside
    // its executable: the level named on the command line is resolved against the starting
    // folder first, then the folder changes.
    std::vector<std::string> args{argv[0]};
    if (!level.empty())
        args.push_back(fromStartFolder(level));
    std::vector<char*> pointers;
    for (std::string& arg : args)
        pointers.push_back(&arg[0]);
    pointers.push_back(nullptr);
    SetCurrentDirectoryA(editorDataFolder().c_str());

    // FLTK would print only "Can't open display" and end with its own status.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::cerr << NoDisplayMessage << "\n";
        return 1;
    }
    XCloseDisplay(display);
    readToolkitOptions();

    registerIcons();
    win32fltk::FltkBackend backend;  // shows the windows, dialogs and OpenGL contexts for the whole run
    return SmartWin::Application::main(static_cast<int>(args.size()), pointers.data(), runEditor);
}
