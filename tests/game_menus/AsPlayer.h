#pragma once

#include <functional>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs the body as a player without privileges and returns what it returned. File permissions do
// not bind root (as CI runs), so there a child process drops to "nobody" first.
inline std::string asPlayer(const std::function<std::string()>& body) {
    if (geteuid() != 0)
        return body();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const std::string result = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0
                                       ? body()
                                       : "could not drop to nobody";
        const ssize_t written = write(pipeEnds[1], result.data(), result.size());
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string result;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return result;
}
