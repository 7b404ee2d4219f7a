// The kit's application object: the process entry, the command-line parameters, the list of live
// widgets and the message loop with its heartbeat.
#pragma once

#include "platform/win32/win32.h"

#include <functional>
#include <string>
#include <vector>

namespace SmartWin {

class Widget;

// Ticked once per pass of the message loop; deleted by the loop when it ends.
class HeartBeat {
public:
    virtual ~HeartBeat() = default;
    virtual void tick() = 0;
};

class Application {
public:
    static Application& instance();

    // The process entry: runs the program's entry with the parameters after the program name and
    // returns its result. A kit error that escapes is printed on stderr and ends the program with its
    // system error code, or 1 when it carries none.
    static int main(int argc, char** argv, const std::function<int(Application&)>& entry);

    const std::vector<std::string>& getCommandLineParameters() const { return parameters_; }
    void setCommandLineParameters(std::vector<std::string> parameters) {
        parameters_ = std::move(parameters);
    }

    // How long an idle pass of the loop with a heartbeat waits for input: about one frame.
    static constexpr DWORD kIdleWaitMs = 10;

    // At most one heartbeat; with one the loop waits only while no message is queued.
    void setHeartBeat(HeartBeat* heartBeat) { heartBeat_ = heartBeat; }
    HeartBeat* getHeartBeat() const { return heartBeat_; }

    // Runs the message loop until WM_QUIT and returns its exit code. With a heartbeat: at most one
    // message per pass, then a tick, then on a pass that found no message a wait for input of at most
    // kIdleWaitMs; at WM_QUIT the heartbeat object is deleted.
    int run();

    HINSTANCE getAppHandle() const { return GetModuleHandleA(nullptr); }

    // Live widgets in order of creation.
    const std::vector<Widget*>& widgets() const { return widgets_; }
    void addWidget(Widget* widget);
    void removeWidget(Widget* widget);

private:
    std::vector<std::string> parameters_;
    HeartBeat* heartBeat_ = nullptr;
    std::vector<Widget*> widgets_;
};

}  // namespace SmartWin
