/*
 * Works out where the editor's files lie and starts it. editorDataFolder picks the installed data
 * folder beside the executable's folder, or that folder itself, and fromStartFolder makes a
 * command-line path absolute, so it must run before the current folder changes. startEditor builds
 * the main window, shows load errors, sets the heartbeat and opens the first parameter; runEditor
 * then enters the loop.
 */
#include "editor/ui/runEditor.h"

#include "editor/ui/MainWinClass.h"
#include "editor/ui/OpenGLWin.h"
#include "editor/ui/showError.h"

#include <FreeImage.h>
#include <boost/filesystem.hpp>

std::string executableFolder() {
    char buffer[4096] = {};
    const DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    // Only the first length bytes are taken, so the path ends where the copied name ends.
    return boost::filesystem::path(std::string(buffer, length)).parent_path().string();
}

#ifndef KORV_INSTALL_EDITOR_DATA_FROM_BIN
#define KORV_INSTALL_EDITOR_DATA_FROM_BIN "../share/korvanth/editor"
#endif

std::string editorDataFolder() {
    const boost::filesystem::path program = executableFolder();
    const boost::filesystem::path installed =
        (program / KORV_INSTALL_EDITOR_DATA_FROM_BIN).lexically_normal();
    boost::system::error_code error;
    // The error code keeps is_directory from throwing: any failure counts as no folder, and the
    // executable's folder is used.
    return boost::filesystem::is_directory(installed, error) ? installed.string() : program.string();
}

std::string fromStartFolder(const std::string& path) {
    boost::system::error_code error;
    const boost::filesystem::path start = boost::filesystem::current_path(error);
    // An empty path, or an unreadable current folder, returns the path unchanged; "a.klf" started
    // in /home/x becomes /home/x/a.klf.
    return error || path.empty() ? path : boost::filesystem::absolute(path, start).string();
}

MainWinClass* startEditor(SmartWin::Application& application) {
    const std::vector<std::string>& params = application.getCommandLineParameters();
    boost::filesystem::initial_path();  // fixes the initial directory from here on
    FreeImage_Initialise(TRUE);

    auto* mainWindow = new MainWinClass();
    mainWindow->createWindow();
    // The block pictures and the font load as the windows are made: what failed is said now.
    showReportedErrors();
    application.setHeartBeat(mainWindow->levelView());
    // Only the first parameter is opened.
    if (!params.empty())
        mainWindow->openLevel(params.front());
    return mainWindow;
}

int runEditor(SmartWin::Application& application) {
    startEditor(application);
    return application.run();
}
