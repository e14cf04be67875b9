#pragma once

#include <string>

class DesktopHost;

// Where the runner's typing goes: to the engine's focused edit box or text field when one holds the
// keyboard (KeyboardCenter), otherwise to the host keyboard field that is shown. Every entry answers false
// when neither takes input. Drawing thread only.
class KeyboardRouter {
public:
    explicit KeyboardRouter(DesktopHost& host) : host_(host) {}

    // A key press in the window: the typed text is added at the end.
    bool type(const std::string& utf8);
    bool backspace();
    // The scenario's `text`: the whole text becomes `utf8`, reported as the input's change.
    bool replace(const std::string& utf8);
    // The keyboard's return/done key.
    bool done();

private:
    // The text of the engine target holding the keyboard, when it is one whose text can be read.
    static bool engineText(std::string& text);

    DesktopHost& host_;
};
