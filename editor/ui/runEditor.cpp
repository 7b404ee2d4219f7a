#include "editor/ui/runEditor.h"

#include "editor/ui/MainWinClass.h"
#include "editor/ui/OpenGLWin.h"

#include <FreeImage.h>
#include <boost/filesystem.hpp>

MainWinClass* startEditor(SmartWin::Application& application)
{
    const std::vector<std::string> params = application.getCommandLineParameters();
    if (!params.empty()) {
        // With a level named, the editor's data files are found beside its executable.
        char buffer[260] = {};
        const DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
        const boost::filesystem::path executable(std::string(buffer, length));
        SetCurrentDirectoryA(executable.parent_path().string().c_str());
    }
    boost::filesystem::initial_path();  // fixes the initial directory from here on
    FreeImage_Initialise(TRUE);

    auto* mainWindow = new MainWinClass();
    mainWindow->createWindow();
    application.setHeartBeat(mainWindow->levelView());
    if (!params.empty())
        mainWindow->openLevel(params.front());
    return mainWindow;
}

int runEditor(SmartWin::Application& application)
{
    startEditor(application);
    return application.run();
}
