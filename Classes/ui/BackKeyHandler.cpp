/*
 * Offers each back-key event to one listener, the newest first. The top listener is popped before
 * it is asked, and its answer decides whether it returns to the stack. Two fields track the
 * listener being asked, because its own code may change the stack while it runs.
 */
#include "ui/BackKeyHandler.h"

#include <algorithm>

#include "events/EventsNotifier.h"

BackKeyHandler* BackKeyHandler::sharedBackKeyHandler() {
    static BackKeyHandler* instance = [] {
        BackKeyHandler* h = new BackKeyHandler();
        EventsNotifier::sharedEventsNotifier()->subscribe(h);
        return h;
    }();
    return instance;
}

void BackKeyHandler::pushListener(BackKeyListener* listener) {
    if (listener == nullptr) {
        return;
    }
    // Removing first keeps one entry per listener: pushing A on [A, B] gives [B, A].
    removeListener(listener);
    _stack.push_back(listener);
}

void BackKeyHandler::removeListener(BackKeyListener* listener) {
    // The listener being asked is already off the stack, so the search below cannot notice its
    // removal; the flag does.
    if (listener != nullptr && listener == _asking) {
        _askingRemoved = true;
    }
    auto it = std::find(_stack.begin(), _stack.end(), listener);
    if (it != _stack.end()) {
        _stack.erase(it);
    }
}

bool BackKeyHandler::contains(BackKeyListener* listener) const {
    return std::find(_stack.begin(), _stack.end(), listener) != _stack.end();
}

void BackKeyHandler::onEventDidPressBackKey() {
    // A key event raised while a listener is still answering is dropped.
    if (_stack.empty() || _asking != nullptr) {
        return;
    }
    BackKeyListener* listener = _stack.back();
    _stack.pop_back();
    _asking = listener;
    _askingRemoved = false;
    const bool handled = listener->onBackKeyPressed();
    const bool removed = _askingRemoved;
    _asking = nullptr;
    // A listener that left the stack during its answer may be gone already; and one pushed again meanwhile is
    // already on top.
    if (!handled && !removed && !contains(listener)) {
        _stack.push_back(listener);
    }
}
