#include "tarvelo/KeyboardRouter.h"

#include "engine/controls/InputBox.h"
#include "engine/controls/KeyboardCenter.h"
#include "engine/controls/TextEntry.h"
#include "engine/controls/Utf8Text.h"
#include "host/desktop/DesktopHost.h"

namespace {

eng::KeyboardCenter* center() {
    return eng::KeyboardCenter::instance();
}

}  // namespace

bool KeyboardRouter::engineText(std::string& text) {
    eng::KeyboardTarget* target = center()->focused();
    if (auto* box = dynamic_cast<eng::InputBox*>(target)) {
        text = box->text();
        return true;
    }
    if (auto* entry = dynamic_cast<eng::TextEntry*>(target)) {
        text = entry->text();
        return true;
    }
    return false;
}

bool KeyboardRouter::type(const std::string& utf8) {
    if (center()->shown()) {
        return center()->typeText(utf8);
    }
    return host_.typeText(utf8);
}

bool KeyboardRouter::backspace() {
    if (center()->shown()) {
        return center()->backspace();
    }
    const int id = host_.shownKeyboardId();
    if (id < 0) {
        return false;
    }
    const std::string text = host_.keyboardText(id);
    // Like the device's key: nothing to delete, nothing reported.
    return text.empty() || host_.setText(eng::Utf8Text::dropLast(text));
}

bool KeyboardRouter::replace(const std::string& utf8) {
    if (!center()->shown()) {
        return host_.setText(utf8);
    }
    // The engine's inputs take edits only, so the old text is deleted character by character and the
    // new one typed, all through the input's own rules (its listener hears each change). A target that
    // gives the keyboard up on the way takes nothing more.
    eng::KeyboardTarget* target = center()->focused();
    std::string current;
    if (engineText(current)) {
        for (size_t n = eng::Utf8Text::length(current); n > 0 && center()->focused() == target; --n) {
            center()->backspace();
        }
    }
    if (!utf8.empty() && center()->focused() == target) {
        center()->typeText(utf8);
    }
    return true;
}

bool KeyboardRouter::done() {
    if (center()->shown()) {
        return center()->pressReturn();
    }
    return host_.keyboardDone();
}
