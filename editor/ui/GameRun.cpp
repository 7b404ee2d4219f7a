/*
 * Runs the game as a child process and polls it: start spawns it without a shell and keeps its pid
 * and copy path, then running reaps it without blocking and deletes the copy.
 */
#include "editor/ui/GameRun.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

extern char** environ;

bool GameRun::start(const std::string& program, const std::string& level, const std::string& difficulty,
                    const std::string& levelCopy, std::string& error) {
    std::vector<std::string> arguments{program, "--level", level, "--difficulty", difficulty};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    pid_t child = -1;
    // posix_spawn returns its error number instead of setting errno; the program path is used as
    // given, with the editor's environment.
    const int failed = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        error = "Couldn't start the game \"" + program + "\": " + std::strerror(failed) + ".";
        return false;
    }
    pid = child;
    copy = levelCopy;
    return true;
}

bool GameRun::running() {
    if (pid <= 0)
        return false;
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    // Zero means the child still runs and EINTR an interrupted poll; any other result counts as
    // ended.
    if (ended == 0 || (ended < 0 && errno == EINTR))
        return true;
    pid = -1;
    if (!copy.empty())
        std::remove(copy.c_str());
    copy.clear();
    return false;
}
