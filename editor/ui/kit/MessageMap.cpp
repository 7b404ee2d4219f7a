/*
 * Turns an incoming message into a key and finds its handler by a linear search of the
 * subscriptions. Only WM_COMMAND, WM_SYSCOMMAND and WM_NOTIFY compare a code; any other message
 * matches on its number alone.
 */
#include "editor/ui/kit/MessageMap.h"

namespace SmartWin {

MessageKey MessageKey::incoming(const Message& m, bool wholeCommandWParam) {
    switch (m.msg) {
        case WM_COMMAND:
            // A control's wParam 0x00010064 keys as 0x10064 here, but as 1 (its notification code)
            // by the split rule below.
            if (wholeCommandWParam)
                return MessageKey{m.msg, static_cast<UINT>(m.wParam)};
            // A menu command (lParam 0) is keyed by its item id, a control's by its notification code.
            return MessageKey{m.msg, m.lParam == 0 ? LOWORD(m.wParam) : HIWORD(m.wParam)};
        case WM_SYSCOMMAND: return MessageKey{m.msg, static_cast<UINT>(m.wParam)};
        case WM_NOTIFY:
            // A null lParam keys as code 0 instead of being read.
            return MessageKey{m.msg, m.lParam ? reinterpret_cast<const NMHDR*>(m.lParam)->code : 0u};
        default: return MessageKey{m.msg, 0};
    }
}

bool MessageKey::operator==(const MessageKey& other) const {
    if (msg != other.msg)
        return false;
    if (msg == WM_COMMAND || msg == WM_SYSCOMMAND || msg == WM_NOTIFY)
        return code == other.code;
    return true;
}

void MessageMap::subscribe(const MessageKey& key, Dispatcher dispatcher) {
    // Replacing in place keeps the key's original position in the search order.
    for (Entry& e : entries_) {
        if (e.key == key) {
            e.dispatcher = std::move(dispatcher);
            return;
        }
    }
    entries_.push_back(Entry{key, std::move(dispatcher)});
}

const Dispatcher* MessageMap::find(const Message& m, bool wholeCommandWParam) const {
    const MessageKey key = MessageKey::incoming(m, wholeCommandWParam);
    for (const Entry& e : entries_)
        if (e.key == key)
            return &e.dispatcher;
    return nullptr;
}

}  // namespace SmartWin
