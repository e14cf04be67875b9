#pragma once

#include "engine/Geometry.h"

#include <string>
#include <vector>

namespace eng {

class KeyboardTarget;
class KeyboardWatcher;

// The one keyboard: which target holds it, whether it is shown, and who wants to hear about it. Hosts,
// the desktop runner and tests type through typeText / backspace / pressReturn. Drawing thread only.
class KeyboardCenter {
public:
    static KeyboardCenter* instance();

    // Gives the keyboard to `target`; the previous holder is told it lost it. Shows the keyboard if hidden.
    void focus(KeyboardTarget* target);
    // Takes the keyboard from `target` (nothing happens when another target holds it) and hides it.
    void blur(KeyboardTarget* target);
    KeyboardTarget* focused() const { return focused_; }
    bool shown() const { return focused_ != nullptr; }

    // False when no target holds the keyboard.
    bool typeText(const std::string& utf8);
    bool backspace();
    bool pressReturn();

    // Watchers are not owned; remove them before they go.
    void addWatcher(KeyboardWatcher* watcher);
    void removeWatcher(KeyboardWatcher* watcher);
    // The window area the keyboard covers while shown: the lower third of the window.
    Box area() const;

    // Forgets the holder and the watchers (between tests).
    void reset();

private:
    KeyboardCenter() = default;
    void notify(bool show);

    KeyboardTarget* focused_ = nullptr;
    std::vector<KeyboardWatcher*> watchers_;
};

}  // namespace eng
