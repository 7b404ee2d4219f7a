/*
 * Holds the one application object and runs the program around it. main stores the arguments and
 * calls the entry, turning an escaped error into an exit code; the entry normally calls run. run
 * either blocks on the message queue or, with a heartbeat set, polls and ticks. Widgets enter and
 * leave the widget list as they attach and are destroyed.
 */
#include "editor/ui/kit/Application.h"

#include "editor/ui/kit/Widget.h"
#include "editor/ui/kit/xCeption.h"

#include <algorithm>
#include <cstdio>

namespace SmartWin {

// A function-local static, built on the first call and shared by every caller.
Application& Application::instance() {
    static Application app;
    return app;
}

int Application::main(int argc, char** argv, const std::function<int(Application&)>& entry) {
    // The program name is skipped: with argc 3 the parameters are argv[1] and argv[2], and with
    // argc 0 the range is empty.
    Application& app = instance();
    // The shell has already split and unquoted the command line.
    app.setCommandLineParameters(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    try {
        const int result = entry(app);
        app.heartBeat_ = nullptr;
        return result;
    } catch (const xCeption& e) {
        std::fprintf(stderr, "%s (system error %lu)\n", e.what(),
                     static_cast<unsigned long>(e.getErrorCode()));
        // An error code of 0 becomes 1, so an escaped error never reports success.
        return e.getErrorCode() ? static_cast<int>(e.getErrorCode()) : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

int Application::run() {
    MSG msg;
    for (;;) {
        if (!heartBeat_) {
            const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
            // GetMessageA returns 0 for WM_QUIT and -1 on failure.
            if (got == 0)
                return static_cast<int>(msg.wParam);
            if (got == -1)
                return -1;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        // PeekMessageA does not block, so the tick below runs even on an empty queue.
        const bool got = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE;
        if (got) {
            if (msg.message == WM_QUIT) {
                HeartBeat* beat = heartBeat_;
                heartBeat_ = nullptr;
                delete beat;
                return static_cast<int>(msg.wParam);
            }
            // IsDialogMessageA, given the target's parent, handles keyboard navigation among its
            // controls; a message it takes is already processed.
            if (!IsDialogMessageA(GetParent(msg.hwnd), &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        if (heartBeat_)
            heartBeat_->tick();
        // An idle pass waits for input instead of spinning, at most a frame's time so the heartbeat
        // still ticks at the frame pace.
        if (!got)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, kIdleWaitMs, QS_ALLINPUT);
    }
}

void Application::addWidget(Widget* widget) {
    widgets_.push_back(widget);
}

void Application::removeWidget(Widget* widget) {
    // Erase-remove drops every occurrence; a widget not in the list leaves it unchanged.
    widgets_.erase(std::remove(widgets_.begin(), widgets_.end(), widget), widgets_.end());
}

}  // namespace SmartWin
