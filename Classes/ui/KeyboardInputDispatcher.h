#pragma once

#include <cstddef>
#include <map>

class KeyboardInput;
class KeyboardInputListener;

// Hands the host's text callbacks for one input id to that input's listener of the moment.
class KeyboardInputDispatcher {
public:
    KeyboardInputDispatcher(KeyboardInput* input, KeyboardInputListener* const* listenerSlot)
        : _input(input), _listener(listenerSlot) {}

    void dispatchTextChanged() const;
    void dispatchDone() const;

private:
    KeyboardInput* _input;
    KeyboardInputListener* const* _listener;
};

// The process-wide map from input ids to dispatchers, and the host's keyboard callback slot. A callback for
// an id without a dispatcher (an input already destroyed) is ignored. Drawing thread.
class KeyboardInputRegistry {
public:
    static KeyboardInputRegistry* sharedInstance();

    // Stores the dispatcher under the id, or removes the entry when `dispatcher` is null.
    void setKeyboardInputDispatcher(KeyboardInputDispatcher* dispatcher, int id);
    KeyboardInputDispatcher* dispatcherFor(int id) const;
    size_t size() const { return _dispatchers.size(); }

    void onTextChanged(int id) const;
    void onDone(int id) const;

    // Puts the registry in the host's keyboard slot.
    void registerHostCallbacks();

private:
    class HostListener;
    KeyboardInputRegistry();

    std::map<int, KeyboardInputDispatcher*> _dispatchers;
    HostListener* _hostListener;
};

// The same as KeyboardInputRegistry::setKeyboardInputDispatcher on the shared registry.
void setKeyboardInputDispatcher(KeyboardInputDispatcher* dispatcher, int id);
