/*
 * Routes typed input to a single focused target and tells watchers when the keyboard appears or
 * hides. focused_ alone says whether it is shown: null means hidden. focus() and blur() change it
 * and may call notify(), while typeText(), backspace() and pressReturn() pass to the holder and
 * report whether there was one. Targets and watchers are kept as plain pointers.
 */
#include "engine/controls/KeyboardCenter.h"

#include "engine/Stage.h"
#include "engine/controls/KeyboardTarget.h"
#include "engine/controls/KeyboardWatcher.h"

#include <algorithm>

namespace eng {

KeyboardCenter* KeyboardCenter::instance() {
    static KeyboardCenter center;
    return &center;
}

void KeyboardCenter::focus(KeyboardTarget* target) {
    if (!target || target == focused_) {
        return;
    }
    KeyboardTarget* old = focused_;
    bool wasShown = shown();
    // Switched before the old holder is told, so a blur() from its keyboardLost() no longer
    // matches and cannot hide the keyboard for the new one.
    focused_ = target;
    if (old) {
        old->keyboardLost();
    }
    if (!wasShown && focused_ == target) {
        notify(true);
    }
}

void KeyboardCenter::blur(KeyboardTarget* target) {
    if (!target || target != focused_) {
        return;
    }
    focused_ = nullptr;
    notify(false);
}

bool KeyboardCenter::typeText(const std::string& utf8) {
    if (!focused_) {
        return false;
    }
    focused_->hostInsert(utf8);
    return true;
}

bool KeyboardCenter::backspace() {
    if (!focused_) {
        return false;
    }
    focused_->hostBackspace();
    return true;
}

bool KeyboardCenter::pressReturn() {
    if (!focused_) {
        return false;
    }
    focused_->hostReturn();
    return true;
}

void KeyboardCenter::addWatcher(KeyboardWatcher* watcher) {
    if (watcher && std::find(watchers_.begin(), watchers_.end(), watcher) == watchers_.end()) {
        watchers_.push_back(watcher);
    }
}

void KeyboardCenter::removeWatcher(KeyboardWatcher* watcher) {
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), watcher), watchers_.end());
}

Box KeyboardCenter::area() const {
    Sz window = Stage::instance()->windowSize();
    return Box(0.f, 0.f, window.w, window.h / 3.f);
}

void KeyboardCenter::notify(bool show) {
    Box a = area();
    // A watcher may remove itself (or others) while it hears the news.
    std::vector<KeyboardWatcher*> list = watchers_;
    auto live = [this](KeyboardWatcher* w) {
        return std::find(watchers_.begin(), watchers_.end(), w) != watchers_.end();
    };
    for (KeyboardWatcher* w : list) {
        if (live(w)) {
            show ? w->keyboardWillShow(a) : w->keyboardWillHide(a);
        }
    }
    // The did calls start only after the will calls are through; a watcher removed in the first
    // pass is skipped here.
    for (KeyboardWatcher* w : list) {
        if (live(w)) {
            show ? w->keyboardDidShow(a) : w->keyboardDidHide(a);
        }
    }
}

// Neither the holder nor the watchers are called.
void KeyboardCenter::reset() {
    focused_ = nullptr;
    watchers_.clear();
}

}  // namespace eng
