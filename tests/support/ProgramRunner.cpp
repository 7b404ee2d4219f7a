#include "tests/support/ProgramRunner.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void applyEnvironment(const std::map<std::string, std::string>& env) {
    for (const auto& [name, value] : env) {
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
}

[[noreturn]] void execute(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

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
        const int o = open(out.c_str(), O_WRONLY | O_TRUNC), e = open(err.c_str(), O_WRONLY | O_TRUNC);
        dup2(o, 1);
        dup2(e, 2);
        applyEnvironment(env);
        execute(argv);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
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
        setpgid(0, 0);
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        applyEnvironment(env);
        if (asNobody && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(126);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        execute(argv);
    }
}

StartedProgram::~StartedProgram() {
    if (pid > 0 && !exited) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool StartedProgram::running() {
    if (pid <= 0 || exited)
        return false;
    if (waitpid(pid, &status, WNOHANG) == pid)
        exited = true;
    return !exited;
}

int StartedProgram::exitCode() const {
    return exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<unsigned long> windowsNamed(const std::string& pattern) {
    std::vector<unsigned long> found;
    std::istringstream ids(shellOutput("xdotool search --name '" + pattern + "' 2>/dev/null"));
    unsigned long id = 0;
    while (ids >> id)
        found.push_back(id);
    return found;
}
