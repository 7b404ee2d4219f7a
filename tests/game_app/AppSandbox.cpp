/*
 * Builds a scratch run folder for the real game and drives its window through X. The sandbox
 * constructor removes any earlier folder of the same name and pid, copies the build's plugins.cfg
 * and resources.cfg, writes a prepared ogre.cfg, links the data folder beside bin and then enters
 * bin. The destructor goes back to the remembered folder and only then deletes the tree. Each X
 * helper opens its own display connection, sends one event or request, flushes and closes, so no
 * connection is shared between calls.
 */
#include "AppSandbox.h"

#include "tests/support/OgreTestHarness.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Each application's end deletes Ogre's root, which unloads the GL plug-in and with it the GL
// driver (libGLX_mesa and Mesa's DRI driver, loaded at run time); a leak inside the driver is then
// reported from a module that has no name left, which no suppression can match. Held loaded for the
// whole process, the driver keeps its name (tests/lsan.supp).
const bool glDriverKept = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_NODELETE) &&
                          dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);

void copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from.c_str(), std::ios::binary);
    std::ofstream out(to.c_str(), std::ios::binary);
    // Copies the file as raw bytes through the stream buffers.
    out << in.rdbuf();
}

std::string currentDir() {
    char buffer[4096];
    // Gives an empty string when getcwd fails, for instance on a path longer than the 4096-byte
    // buffer.
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}
}  // namespace

AppSandbox::AppSandbox(const std::string& name) {
    // The pid in the name keeps test processes running at the same time out of each other's
    // folders.
    root = korvtest::OgreTestHarness::scratchDir() + "/" + name + "-" + std::to_string(getpid());
    bin = root + "/bin";
    // Leftovers from an earlier run under the same name are removed before the folders are made.
    std::system(("rm -rf '" + root + "'").c_str());
    mkdir(root.c_str(), 0755);
    mkdir(bin.c_str(), 0755);
    const std::string buildBin = std::string(KORV_BINARY_DIR) + "/bin/";
    copyFile(buildBin + "plugins.cfg", bin + "/plugins.cfg");
    copyFile(buildBin + "resources.cfg", bin + "/resources.cfg");
    korvtest::writePreparedOgreConfig(bin + "/ogre.cfg");
    if (symlink((std::string(KORV_BINARY_DIR) + "/data").c_str(), (root + "/data").c_str()) != 0)
        throw std::runtime_error("cannot link the data folder into " + root);
    // Recorded before the chdir, so the destructor can return here.
    previousDir = currentDir();
    if (chdir(bin.c_str()) != 0)
        throw std::runtime_error("cannot enter " + bin);
}

AppSandbox::~AppSandbox() {
    // The tree is removed only after leaving it succeeds, so the process never stays inside a
    // deleted folder.
    if (chdir(previousDir.c_str()) == 0)
        std::system(("rm -rf '" + root + "'").c_str());
}

void AppSandbox::removeFile(const std::string& name) const {
    unlink((bin + "/" + name).c_str());
}

namespace {
template <typename Fill>
void sendEvent(unsigned long window, long mask, Fill fill) {
    // Each event gets a fresh connection, and the flush before closing makes sure the event leaves
    // the client.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw std::runtime_error("no X display");
    XEvent event = {};
    fill(display, event);
    XSendEvent(display, window, True, mask, &event);
    XFlush(display);
    XCloseDisplay(display);
}
}  // namespace

void sendKey(unsigned long window, unsigned long keysym) {
    // Sends the press and then the release, each as its own event with its matching mask.
    for (int type : {KeyPress, KeyRelease}) {
        sendEvent(window, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                  [&](Display* display, XEvent& event) {
                      event.xkey.type = type;
                      event.xkey.display = display;
                      event.xkey.window = window;
                      event.xkey.root = DefaultRootWindow(display);
                      // The keysym becomes the keycode of the display's current keyboard mapping,
                      // since key events carry keycodes.
                      event.xkey.keycode = XKeysymToKeycode(display, keysym);
                      event.xkey.same_screen = True;
                      event.xkey.time = CurrentTime;
                  });
    }
}

void sendCloseRequest(unsigned long window) {
    // With an empty event mask, XSendEvent delivers the message to the window's creating client.
    sendEvent(window, NoEventMask, [&](Display* display, XEvent& event) {
        event.xclient.type = ClientMessage;
        event.xclient.display = display;
        event.xclient.window = window;
        // The close box's form: a WM_PROTOCOLS client message whose first long holds the
        // WM_DELETE_WINDOW atom.
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
    });
}

void resizeWindow(unsigned long window, unsigned int width, unsigned int height) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw std::runtime_error("no X display");
    XResizeWindow(display, window, width, height);
    // The flush sends the resize request to the server before the connection closes.
    XFlush(display);
    XCloseDisplay(display);
}
