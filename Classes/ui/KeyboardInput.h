#pragma once

#include <memory>
#include <string>

#include "host/HostKeyboardField.h"
#include "ui/KeyboardInputDispatcher.h"
#include "ui/KeyboardInputListener.h"

// A text field shown by the host, known to it by an id unique in the process. The host's callbacks for
// that id reach the listener while the input exists; destroying the input cleans up the host field and
// always removes its registry entry, so a late callback finds nothing.
class KeyboardInput {
public:
    KeyboardInput();
    ~KeyboardInput();
    KeyboardInput(const KeyboardInput&) = delete;
    KeyboardInput& operator=(const KeyboardInput&) = delete;

    int id() const { return _id; }
    bool hasField() const { return _field->hasField(); }

    void begin();
    void end();
    bool isActive();
    std::string getInput();
    void setInput(const std::string& text);
    void setListener(KeyboardInputListener* listener) { _listener = listener; }
    KeyboardInputListener* listener() const { return _listener; }

private:
    static int nextId();

    int _id;
    std::unique_ptr<HostKeyboardField> _field;
    KeyboardInputListener* _listener = nullptr;
    std::unique_ptr<KeyboardInputDispatcher> _dispatcher;
};
