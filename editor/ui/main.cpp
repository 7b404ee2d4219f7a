// The editor program: real windows through the FLTK backend, then the GUI kit's process entry
// around the editor's own entry.
#include "editor/ui/EditorIcons.h"
#include "editor/ui/runEditor.h"
#include "platform/fltk/FltkBackend.h"
#include "platform/win32/win32.h"

#include <string>
#include <vector>

namespace {

// The program's icon resources: both icon groups at every size, so the windows' own icon calls
// (LoadImage by resource id, WM_SETICON) carry the pictures.
void registerIcons()
{
    for (int group : {kEditorIconGroup, kLevelFileIconGroup})
        for (int size : kIconSizes)
            win32::setIconResource(static_cast<WORD>(group), size, iconPixels(group, size));
}

}  // namespace

int main(int argc, char** argv)
{
    // Started from any folder, the editor finds its data beside its executable: the level named
    // on the command line is resolved against the starting folder first, then the folder changes.
    std::vector<std::string> args(argv, argv + argc);
    if (args.size() > 1)
        args[1] = fromStartFolder(args[1]);
    std::vector<char*> pointers;
    for (std::string& arg : args)
        pointers.push_back(&arg[0]);
    pointers.push_back(nullptr);
    SetCurrentDirectoryA(executableFolder().c_str());

    registerIcons();
    win32fltk::FltkBackend backend;  // shows the windows, dialogs and OpenGL contexts for the whole run
    return SmartWin::Application::main(argc, pointers.data(), runEditor);
}
