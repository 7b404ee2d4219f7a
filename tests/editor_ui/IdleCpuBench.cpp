// How much of a processor core the idle editor uses: starts the real editor on the X display, lets it
// settle, then counts the processor time it takes over 10 s while nobody touches it. As the baseline
// of the same run, a loop that never waits is measured the same way (what one busy core reads as on
// this machine). Run from build/bin under a virtual display:
//   ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" ../tests/editor_idle_cpu
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kSeconds = 10;

// User plus system time of a process so far, in clock ticks.
long processorTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // The fields after the command name (which may hold blanks) start after its closing parenthesis.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

// Percent of one core that the process used over the measured seconds.
double measure(pid_t pid) {
    const long before = processorTicks(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
    const long ticks = processorTicks(pid) - before;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return 100.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
}

void stop(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

int main() {
    const pid_t editor = fork();
    if (editor == 0) {
        execl("./korvanth-editor", "korvanth-editor", static_cast<char*>(nullptr));
        std::perror("./korvanth-editor");
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));  // start-up and the first frames
    int status = 0;
    if (waitpid(editor, &status, WNOHANG) != 0) {
        std::fprintf(stderr, "the editor did not start (run from build/bin on an X display)\n");
        return 1;
    }
    const double idle = measure(editor);
    stop(editor);

    const pid_t spinner = fork();
    if (spinner == 0) {
        for (volatile unsigned long n = 0;; n = n + 1) {
        }
    }
    const double busy = measure(spinner);
    stop(spinner);

    std::printf("idle editor: %.1f%% of a core over %d s (a loop that never waits: %.1f%%)\n", idle, kSeconds,
                busy);
    return idle < 5.0 ? 0 : 2;
}
