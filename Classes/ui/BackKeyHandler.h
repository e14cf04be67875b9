#pragma once

#include <vector>

#include "events/EventsNotifierSubscriber.h"
#include "ui/BackKeyListener.h"

// The stack the host's back key is routed through: the listener added last is asked first. Listeners are
// not owned; each removes itself when it leaves the scene graph or is destroyed, and the stack never holds
// one twice.
class BackKeyHandler : public EventsNotifierSubscriber {
public:
    // The process-wide handler, subscribed to the events notifier.
    static BackKeyHandler* sharedBackKeyHandler();

    BackKeyHandler() = default;
    ~BackKeyHandler() override = default;

    // Moves the listener to the top.
    void pushListener(BackKeyListener* listener);
    void removeListener(BackKeyListener* listener);
    bool contains(BackKeyListener* listener) const;
    BackKeyListener* top() const { return _stack.empty() ? nullptr : _stack.back(); }
    size_t size() const { return _stack.size(); }
    void clear() { _stack.clear(); }

    // Pops the top listener and asks it; one that answers false goes back on top, unless it removed
    // itself meanwhile.
    void onEventDidPressBackKey() override;

private:
    std::vector<BackKeyListener*> _stack;
    BackKeyListener* _asking = nullptr;
    bool _askingRemoved = false;
};
