/*
 * Keeps an editable string, draws it through a child label, and ties taps and keyboard events to
 * editing. A tap runs pointerBegan(), pointerEnded() and openKeyboard(), which takes focus at
 * KeyboardCenter; typed input then comes back through the host methods, which do nothing unless
 * editing_ is set. Text is stored cleaned and cut to length, and shownChanged() copies the visible
 * form to the label after a change. The keyboard is given up on return, on leaving the scene or
 * when another target takes it.
 */
#include "engine/controls/InputBox.h"

#include "engine/Files.h"
#include "engine/InputRouter.h"
#include "engine/Pointer.h"
#include "engine/RenderQueue.h"
#include "engine/Stage.h"
#include "engine/controls/InputBoxListener.h"
#include "engine/controls/KeyboardCenter.h"
#include "engine/controls/Utf8Text.h"

#include <algorithm>

namespace eng {

InputBox* InputBox::create(const Sz& size, GraphNode* background) {
    return make<InputBox>(size, background);
}

bool InputBox::init(const Sz& size, GraphNode* background) {
    if (!GraphNode::init()) {
        return false;
    }
    setAnchor(P2(0.5f, 0.5f));
    setContentSize(size);
    if (background) {
        background_ = background;
        if (background->parent()) {
            background->removeFromParent(false);
        }
        background->setAnchor(P2(0.f, 0.f));
        background->setAnchorIgnored(false);
        background->setPosition(P2(0.f, 0.f));
        background->setContentSize(size);
        addChild(background, -1);
    }
    // The text area loses the padding on both sides: a box 200 wide leaves 184, and one under 16
    // wide gets 0 rather than a negative width.
    label_ = TextNode::create("", fontName_, fontSize_, Sz(std::max(0.f, size.w - 2 * kPadding), size.h),
                              HAlign::Left, VAlign::Center);
    if (!label_) {
        return false;
    }
    label_->setAnchor(P2(0.f, 0.f));
    label_->setPosition(P2(kPadding, 0.f));
    addChild(label_.get(), 1);
    shownChanged();
    pointerListener_ = PointerListener::create();
    pointerListener_->setSwallow(true);
    pointerListener_->began = [this](Pointer* p, PointerEvent* e) { return pointerBegan(p, e); };
    pointerListener_->ended = [this](Pointer* p, PointerEvent* e) { pointerEnded(p, e); };
    return true;
}

InputBox::~InputBox() {
    // KeyboardCenter holds a plain pointer to the focused target, so it has to be cleared here;
    // blur() ignores a box without focus.
    KeyboardCenter::instance()->blur(this);
}

void InputBox::setFont(const std::string& name, float size) {
    fontName_ = name;
    if (size > 0.f) {
        fontSize_ = size;
    }
    if (label_) {
        std::string file = name;
        // Only a bare name is tried under fonts/; if that file is not found, the name goes to the
        // label unchanged.
        if (name.find('/') == std::string::npos && name.find('.') == std::string::npos && !name.empty()) {
            std::string guess = "fonts/" + name + ".ttf";
            if (!Files::instance()->resolve(guess).empty()) {
                file = guess;
            }
        }
        label_->setFont(file);
        label_->setFontSize(fontSize_);
    }
    shownChanged();
}

void InputBox::setFontColor(const RGB8& c) {
    fontColor_ = c;
    shownChanged();
}

void InputBox::setPlaceholderColor(const RGB8& c) {
    placeholderColor_ = c;
    shownChanged();
}

void InputBox::setPlaceholder(const std::string& text) {
    placeholder_ = Utf8Text::sanitize(text);
    shownChanged();
}

void InputBox::setPassword(bool on) {
    password_ = on;
    shownChanged();
}

void InputBox::shownChanged() {
    if (!label_) {
        return;
    }
    label_->setText(shownText());
    // The colour follows the stored text, not the shown string, so a placeholder keeps its own
    // colour in password mode too.
    const RGB8& c = text_.empty() ? placeholderColor_ : fontColor_;
    label_->setTextColor(RGBA8(c.r, c.g, c.b, 255));
}

void InputBox::visit(RenderQueue& queue, const Xform& parentWorld) {
    if (!visible()) {
        return;
    }
    Xform world = parentWorld * localXform();
    // The clip needs this box's world transform, while the base visit starts from the parent's.
    // The push and pop must stay paired.
    queue.pushClip(world.apply(Box(0.f, 0.f, contentSize().w, contentSize().h)));
    GraphNode::visit(queue, parentWorld);
    queue.popClip();
}

void InputBox::setMaxLength(int count) {
    maxLength_ = count < 0 ? -1 : count;
    // With a limit of 3, "hello" becomes "hel"; 0 leaves nothing. The listener is not told.
    std::string cut = limited(text_);
    if (cut != text_) {
        text_ = cut;
        shownChanged();
    }
}

std::string InputBox::limited(const std::string& text) const {
    if (maxLength_ < 0) {
        return text;
    }
    return Utf8Text::prefix(text, static_cast<size_t>(maxLength_));
}

void InputBox::setText(const std::string& text) {
    text_ = limited(Utf8Text::sanitize(text));
    shownChanged();
}

std::string InputBox::shownText() const {
    if (text_.empty()) {
        return placeholder_;
    }
    if (!password_) {
        return text_;
    }
    std::string bullets;
    for (size_t i = 0, n = Utf8Text::length(text_); i < n; ++i) {
        bullets += kBullet;
    }
    return bullets;
}

void InputBox::onEnter() {
    GraphNode::onEnter();
    if (pointerListener_ && !pointerListener_->attached()) {
        Stage::instance()->input()->attach(pointerListener_.get(), this);
    }
}

void InputBox::onExit() {
    // Closed first, so the listener hears editingEnded() before the box finishes leaving the
    // scene.
    closeKeyboard();
    if (pointerListener_ && pointerListener_->attached()) {
        Stage::instance()->input()->detach(pointerListener_.get());
    }
    GraphNode::onExit();
}

bool InputBox::hit(const Pointer* pointer) const {
    // A hidden ancestor hides the box as well, so the whole parent chain is checked.
    for (const GraphNode* n = this; n; n = n->parent()) {
        if (!n->visible()) {
            return false;
        }
    }
    const Sz& s = contentSize();
    return pointer && Box(0.f, 0.f, s.w, s.h).contains(fromWorld(pointer->location()));
}

bool InputBox::pointerBegan(Pointer* pointer, PointerEvent*) {
    return hit(pointer);
}

void InputBox::pointerEnded(Pointer* pointer, PointerEvent*) {
    if (hit(pointer)) {
        openKeyboard();
    }
}

void InputBox::openKeyboard() {
    if (editing_) {
        return;
    }
    // Set before the callback so that closeKeyboard() called from editingBegan() takes effect.
    editing_ = true;
    if (listener_) {
        listener_->editingBegan(this);
    }
    if (editing_) {  // the listener may have closed it again
        KeyboardCenter::instance()->focus(this);
    }
}

void InputBox::closeKeyboard() {
    if (!editing_) {
        return;
    }
    // Cleared before the calls below, so a nested closeKeyboard() returns at once and
    // editingEnded() is sent once.
    editing_ = false;
    KeyboardCenter::instance()->blur(this);
    if (listener_) {
        listener_->editingEnded(this);
    }
}

// No blur() here: when focus() calls this, the new target already holds the keyboard.
void InputBox::keyboardLost() {
    if (!editing_) {
        return;
    }
    editing_ = false;
    if (listener_) {
        listener_->editingEnded(this);
    }
}

void InputBox::hostInsert(const std::string& utf8) {
    if (!editing_) {
        return;
    }
    std::string typed = Utf8Text::sanitize(utf8);
    bool returnPressed = false;
    if (mode_ == Mode::SingleLine) {
        size_t br = typed.find_first_of("\r\n");
        if (br != std::string::npos) {
            // In a single-line box "ab\ncd" inserts "ab" and acts as return; "cd" is dropped.
            typed.resize(br);
            returnPressed = true;
        }
    }
    std::string next = limited(text_ + typed);
    // At the length limit nothing changes, so the listener stays quiet.
    if (next != text_) {
        text_ = next;
        shownChanged();
        if (listener_) {
            listener_->textChanged(this, text_);
        }
    }
    if (returnPressed) {
        hostReturn();
    }
}

void InputBox::hostBackspace() {
    if (!editing_ || text_.empty()) {
        return;
    }
    text_ = Utf8Text::dropLast(text_);
    shownChanged();
    if (listener_) {
        listener_->textChanged(this, text_);
    }
}

void InputBox::hostReturn() {
    if (!editing_) {
        return;
    }
    if (listener_) {
        listener_->returned(this);
    }
    // Does nothing if the listener has already closed it in returned().
    closeKeyboard();
}

}  // namespace eng
