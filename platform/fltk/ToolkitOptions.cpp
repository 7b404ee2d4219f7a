#include "platform/fltk/ToolkitOptions.h"

#include <FL/Fl.H>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace win32fltk {

std::string readToolkitOptions(const std::string& saved) {
    const char* tmp = std::getenv("TMPDIR");
    std::string home = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/korvanth-editor-XXXXXX";
    // mkdtemp makes the folder new, for this user alone: nothing in it but what is put there.
    if (!mkdtemp(&home[0]))
        return "";
    const std::string folders[] = {home + "/.fltk", home + "/.fltk/fltk.org"};
    const std::string file = folders[1] + "/fltk.prefs";
    for (const std::string& folder : folders)
        mkdir(folder.c_str(), 0700);
    if (!saved.empty())
        std::ofstream(file, std::ios::binary) << saved;

    const char* previous = std::getenv("HOME");
    const std::string kept = previous ? previous : "";
    setenv("HOME", home.c_str(), 1);
    Fl::option(Fl::OPTION_VISIBLE_FOCUS);  // reads every option once; FLTK never reads them again
    if (previous)
        setenv("HOME", kept.c_str(), 1);
    else
        unsetenv("HOME");

    std::ifstream in(file, std::ios::binary);
    const std::string left((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(file.c_str());
    for (int i = 1; i >= 0; --i)
        rmdir(folders[i].c_str());
    rmdir(home.c_str());
    return left;
}

}  // namespace win32fltk
