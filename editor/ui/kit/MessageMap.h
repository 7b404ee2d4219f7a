// A widget's subscriptions: (message key, handler) pairs in subscription order, first match wins,
// an equal key replaces the earlier handler.
#pragma once

#include "platform/win32/win32.h"

#include <functional>
#include <vector>

namespace SmartWin {

class Widget;

struct Message {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// What a handler made of a message: the result for the system, and whether default processing
// still runs afterwards.
struct Outcome {
    LRESULT result = 0;
    bool defaultProcessing = false;
};

using Dispatcher = std::function<Outcome(Widget& widget, const Message& message)>;

// The message number, plus the command word (WM_COMMAND, WM_SYSCOMMAND) or the notification code
// (WM_NOTIFY).
struct MessageKey {
    UINT msg = 0;
    UINT code = 0;
    static MessageKey of(UINT msg) { return MessageKey{msg, 0}; }
    static MessageKey command(UINT code) { return MessageKey{WM_COMMAND, code}; }
    static MessageKey notify(UINT code) { return MessageKey{WM_NOTIFY, code}; }
    // The key of an incoming message. Toolbars compare WM_COMMAND by the whole wParam.
    static MessageKey incoming(const Message& m, bool wholeCommandWParam);
    bool operator==(const MessageKey& other) const;
};

class MessageMap {
public:
    void subscribe(const MessageKey& key, Dispatcher dispatcher);
    // The handler of the first subscription whose key equals the message's, or null.
    const Dispatcher* find(const Message& m, bool wholeCommandWParam) const;
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        MessageKey key;
        Dispatcher dispatcher;
    };
    std::vector<Entry> entries_;
};

}  // namespace SmartWin
