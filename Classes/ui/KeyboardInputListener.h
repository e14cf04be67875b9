#pragma once

class KeyboardInput;

// Hears a keyboard input's host field: every change of its text and the done key.
class KeyboardInputListener {
public:
    virtual ~KeyboardInputListener() = default;
    virtual void onKeyboardInputTextChanged(KeyboardInput* /*input*/) {}
    virtual void onKeyboardInputDone(KeyboardInput* /*input*/) {}
};
