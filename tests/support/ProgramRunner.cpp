/*
 * Starts child processes for tests with fork and exec, using a shell only in shellOutput, and
 * drives X windows through xdotool. runCommand and StartedProgram both fork, point the child's
 * standard output and error at files, apply the environment changes with applyEnvironment and exec
 * through execute, so the changes never reach the test's own environment. runCommand waits for the
 * child and reads the files back. StartedProgram leaves the child running in its own process group
 * until running() reaps it or the destructor kills the group. pointAndWaitForAFrame compares
 * pixelsNear snapshots taken before and after an xdotool pointer move, polling with waitUntil.
 */
#include "tests/support/ProgramRunner.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <grp.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs only in a forked child before exec. An empty value removes the variable there, and the test
// process's own environment is left unchanged.
void applyEnvironment(const std::map<std::string, std::string>& env) {
    for (const auto& [name, value] : env) {
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
}

// execv takes argv[0] as a path and does no PATH search. The char pointers borrow argv's strings,
// which stay alive because exec either replaces the process or falls through to _exit.
[[noreturn]] void execute(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv failed. _exit skips the atexit handlers and static destructors the
    // child inherited from the test process, and 127 becomes the command's status.
    _exit(127);
}

// mkstemp creates the file under a unique name. The descriptor is closed, and the file is reopened
// by name: in the child for writing, in the parent for reading.
std::string temporaryFile() {
    char name[] = "/tmp/korvanth-install-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0)
        close(fd);
    return name;
}

}  // namespace

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

CommandResult runCommand(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env) {
    const std::string out = temporaryFile(), err = temporaryFile();
    CommandResult result;
    const pid_t pid = fork();
    if (pid == 0) {
        // O_TRUNC without O_CREAT relies on temporaryFile having already created both files.
        const int o = open(out.c_str(), O_WRONLY | O_TRUNC), e = open(err.c_str(), O_WRONLY | O_TRUNC);
        dup2(o, 1);
        dup2(e, 2);
        applyEnvironment(env);
        execute(argv);
    }
    int status = 0;
    // status stays -1 when fork failed, the wait failed or a signal ended the child.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    // Read only after the child has been reaped, so the files hold everything it wrote.
    result.out = readWholeFile(out);
    result.err = readWholeFile(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return result;
}

std::string shellOutput(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        // Reads 4096-byte chunks until fread returns 0 at the end of the output; a failed popen
        // yields an empty string.
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

StartedProgram::StartedProgram(const std::vector<std::string>& argv, const std::string& folder,
                               const std::map<std::string, std::string>& env, const std::string& output,
                               bool asNobody)
    : outputPath(output) {
    pid = fork();
    if (pid == 0) {
        // Makes the child leader of a new process group whose id equals pid, so the destructor's
        // kill(-pid) also reaches any processes the program starts.
        setpgid(0, 0);
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Standard output and error share one file, created with mode 0644 when missing and
        // emptied otherwise.
        dup2(fd, 1);
        dup2(fd, 2);
        applyEnvironment(env);
        // Groups are dropped first and the user id last, because after setuid a former root
        // process can no longer change its groups or gid. Any failure ends the child with 126
        // before the program runs.
        if (asNobody && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(126);
        // chdir comes after the drop, so the folder must be reachable for the lowered user.
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        execute(argv);
    }
}

StartedProgram::~StartedProgram() {
    if (pid > 0 && !exited) {
        // SIGKILL goes to the whole group; waitpid then reaps the program so no zombie is left.
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool StartedProgram::running() {
    if (pid <= 0 || exited)
        return false;
    // WNOHANG makes this a poll. Once the end is seen, status keeps the wait status for exitCode,
    // and later calls return false without waiting again.
    if (waitpid(pid, &status, WNOHANG) == pid)
        exited = true;
    return !exited;
}

int StartedProgram::exitCode() const {
    return exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<unsigned long> windowsNamed(const std::string& pattern) {
    std::vector<unsigned long> found;
    // xdotool prints one decimal window id per line; reading stops at the first text that is not a
    // number.
    std::istringstream ids(shellOutput("xdotool search --name '" + pattern + "' 2>/dev/null"));
    unsigned long id = 0;
    while (ids >> id)
        found.push_back(id);
    return found;
}

namespace {

// The pixels of the window in a square beside a point, or nothing when they cannot be read.
std::vector<unsigned long> pixelsNear(unsigned long window, int x, int y) {
    std::vector<unsigned long> pixels;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return pixels;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes)) {
        // Example: for x = 100, y = 50 the square starts at (96, 46) and spans up to 24 by 24
        // pixels, clipped at the window's right and bottom edges, so it lies mostly below and
        // right of the point.
        const int left = std::max(0, x - 4), top = std::max(0, y - 4);
        const int width = std::min(24, attributes.width - left),
                  height = std::min(24, attributes.height - top);
        if (width > 0 && height > 0) {
            if (XImage* image = XGetImage(display, window, left, top, static_cast<unsigned>(width),
                                          static_cast<unsigned>(height), AllPlanes, ZPixmap)) {
                for (int row = 0; row < height; ++row)
                    for (int column = 0; column < width; ++column)
                        pixels.push_back(XGetPixel(image, column, row));
                XDestroyImage(image);
            }
        }
    }
    XCloseDisplay(display);
    return pixels;
}

}  // namespace

bool pointAndWaitForAFrame(unsigned long window, int x, int y, int seconds) {
    int rootX = 0, rootY = 0, windowX = -1, windowY = -1;
    unsigned int buttons = 0;
    Window root = 0, child = 0;
    if (Display* display = XOpenDisplay(nullptr)) {
        // With the target window passed, windowX and windowY come back relative to that window;
        // they keep -1 when no display opens.
        XQueryPointer(display, window, &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons);
        XCloseDisplay(display);
    }
    // A move to where the pointer already is would redraw nothing, so waiting for changed pixels
    // would only time out.
    if (windowX == x && windowY == y)
        return true;
    // The snapshot is taken before the move, so any later frame that changes the square counts.
    const std::vector<unsigned long> before = pixelsNear(window, x, y);
    std::system(("xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
                 std::to_string(y))
                    .c_str());
    if (waitUntil([&] { return pixelsNear(window, x, y) != before; }, seconds))
        return true;
    std::cerr << "no frame of window " << window << " showed the pointer at " << x << "," << y << " within "
              << seconds << " s\n";
    return false;
}
