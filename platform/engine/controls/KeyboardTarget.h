#pragma once

#include <string>

namespace eng {

// Something that takes typed text while it holds the keyboard: the host's keyboard, the desktop runner's
// key presses and the scenario's `text` command all arrive through KeyboardCenter to the focused target.
class KeyboardTarget {
public:
    virtual ~KeyboardTarget() = default;
    virtual void hostInsert(const std::string& utf8) = 0;
    virtual void hostBackspace() = 0;
    // The keyboard's return ("done") key.
    virtual void hostReturn() = 0;
    // The keyboard goes away without asking (focus moved to another target, or the host hid it).
    virtual void keyboardLost() = 0;
};

}  // namespace eng
