/*
 * Routes the host's keyboard callbacks to the right input's listener. The host calls the
 * HostListener in its slot with an id, the registry looks up the dispatcher for that id, and the
 * dispatcher calls the listener its input has at that moment.
 */
#include "ui/KeyboardInputDispatcher.h"

#include "host/HostCallbacks.h"
#include "ui/KeyboardInputListener.h"

// _listener points to the place where the listener is stored, so a listener replaced later is
// picked up here; both the place and its content may be null.
void KeyboardInputDispatcher::dispatchTextChanged() const {
    if (_listener != nullptr && *_listener != nullptr) {
        (*_listener)->onKeyboardInputTextChanged(_input);
    }
}

void KeyboardInputDispatcher::dispatchDone() const {
    if (_listener != nullptr && *_listener != nullptr) {
        (*_listener)->onKeyboardInputDone(_input);
    }
}

class KeyboardInputRegistry::HostListener : public HostKeyboardListener {
public:
    explicit HostListener(KeyboardInputRegistry* owner) : _owner(owner) {}
    bool onHostKeyboardInputTextChanged(int id) override {
        _owner->onTextChanged(id);
        return true;
    }
    void onHostKeyboardInputDone(int id) override { _owner->onDone(id); }

private:
    KeyboardInputRegistry* _owner;
};

// Created on first use and not deleted; the initializer also registers the host callbacks, so that
// happens once.
KeyboardInputRegistry* KeyboardInputRegistry::sharedInstance() {
    static KeyboardInputRegistry* instance = [] {
        KeyboardInputRegistry* r = new KeyboardInputRegistry();
        r->registerHostCallbacks();
        return r;
    }();
    return instance;
}

KeyboardInputRegistry::KeyboardInputRegistry() : _hostListener(new HostListener(this)) {}

void KeyboardInputRegistry::registerHostCallbacks() {
    HostCallbacks::sharedInstance()->keyboardSlot().set(_hostListener);
}

void KeyboardInputRegistry::setKeyboardInputDispatcher(KeyboardInputDispatcher* dispatcher, int id) {
    if (dispatcher == nullptr) {
        // Only the entry goes; the map does not own its dispatchers.
        _dispatchers.erase(id);
    } else {
        _dispatchers[id] = dispatcher;
    }
}

KeyboardInputDispatcher* KeyboardInputRegistry::dispatcherFor(int id) const {
    // Uses find because indexing would add a null entry for an unknown id.
    auto it = _dispatchers.find(id);
    return it == _dispatchers.end() ? nullptr : it->second;
}

void KeyboardInputRegistry::onTextChanged(int id) const {
    if (KeyboardInputDispatcher* d = dispatcherFor(id)) {
        d->dispatchTextChanged();
    }
}

void KeyboardInputRegistry::onDone(int id) const {
    if (KeyboardInputDispatcher* d = dispatcherFor(id)) {
        d->dispatchDone();
    }
}

void setKeyboardInputDispatcher(KeyboardInputDispatcher* dispatcher, int id) {
    KeyboardInputRegistry::sharedInstance()->setKeyboardInputDispatcher(dispatcher, id);
}
