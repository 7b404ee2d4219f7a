#include "game/app/Entry.h"

#include "game/app/GameApplication.h"
#include "common/GamePaths.h"
#include "common/PlayerFiles.h"

#include <OgreException.h>
#include <X11/Xlib.h>

#include <climits>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const char* const Caption = "An exception has occured!";

std::function<void(const std::string&)>& boxHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

bool displayAvailable() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

// A modal box on X11: xmessage, run without a shell (the text goes in as one argument) and waited for.
void showMessageBox(const std::string& text) {
    if (!displayAvailable())
        return;
    const pid_t child = fork();
    if (child == 0) {
        execlp("xmessage", "xmessage", "-center", "-title", Caption, "-buttons", "OK", "-default", "OK",
               text.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
}
}  // namespace

void setErrorBoxHandler(std::function<void(const std::string&)> handler) {
    boxHandler() = std::move(handler);
}

void reportError(const std::string& text) {
    std::cerr << Caption << "\n" << text << std::endl;
    if (boxHandler())
        boxHandler()(text);
    else
        showMessageBox(text);
}

const char* const NoDisplayMessage =
    "Korvanth needs a graphical session: no X display could be opened (is DISPLAY set?).";

int runApplication(GameApplication& app) {
    // Ogre's GL render system would fail inside Root's constructor without a display, in a way
    // that cannot be reported safely: look for one first.
    if (!displayAvailable()) {
        std::cerr << NoDisplayMessage << std::endl;
        return 1;
    }
    std::string error;
    try {
        app.go();
        return 0;
    } catch (const Ogre::Exception& e) {
        error = e.getFullDescription();
    } catch (const std::string& message) {
        error = message;
    } catch (const char* message) {
        error = message ? message : "";
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "Unknown error.";
    }
    app.releaseInput();
    reportError(error);
    return 1;
}

bool enterProgramFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return false;
    const std::string executable(buffer, static_cast<size_t>(length));
    const std::string::size_type slash = executable.rfind('/');
    if (slash == std::string::npos)
        return false;
    const std::string folder = slash == 0 ? "/" : executable.substr(0, slash);
    if (chdir(folder.c_str()) != 0)
        return false;
    GamePaths::useInstallRoot(GamePaths::installRootFor(folder));
    return true;
}

bool usePlayerFolders() {
    // A folder that cannot be had never stops the game: its files are not kept, which the first
    // menu says.
    PlayerFiles::useWhatCanBeHad([](const char* name) { return std::getenv(name); });
    std::string error;
    // Without the copy the player simply starts afresh; standard error says why.
    if (!PlayerFiles::copyShippedProfile(error))
        std::cerr << error << std::endl;
    return true;
}
