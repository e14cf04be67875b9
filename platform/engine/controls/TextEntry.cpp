/*
 * Keeps a field's text, its keyboard state and its label in step. Text set by the program or typed
 * by the host is cleaned by Utf8Text, stored, and pushed to the label by shownChanged(), which
 * also resizes the entry. Host input counts only while open_ is true. The listener can refuse a
 * requested opening or closing and can take over typed edits, but it is merely told when the
 * keyboard is lost or the node leaves the tree.
 */
#include "engine/controls/TextEntry.h"

#include "engine/Ptr.h"
#include "engine/controls/KeyboardCenter.h"
#include "engine/controls/TextEntryListener.h"
#include "engine/controls/Utf8Text.h"

namespace eng {

TextEntry* TextEntry::create(const std::string& placeholder, const std::string& font, float fontSize,
                             const Sz& box, HAlign align) {
    return make<TextEntry>(placeholder, font, fontSize, box, align);
}

bool TextEntry::init(const std::string& placeholder, const std::string& font, float fontSize, const Sz& box,
                     HAlign align) {
    if (!GraphNode::init()) {
        return false;
    }
    setAnchor(P2(0.5f, 0.5f));
    placeholder_ = Utf8Text::sanitize(placeholder);
    font_ = font;
    // A size of zero or less keeps the default of 20 set in the header.
    if (fontSize > 0.f) {
        fontSize_ = fontSize;
    }
    label_ = TextNode::create("", font_, fontSize_, box, align, VAlign::Top);
    if (!label_) {
        return false;
    }
    label_->setAnchor(P2(0.f, 0.f));
    addChild(label_.get());
    shownChanged();
    return true;
}

void TextEntry::setTextColor(const RGBA8& c) {
    textColor_ = c;
    shownChanged();
}

void TextEntry::setPlaceholderColor(const RGBA8& c) {
    placeholderColor_ = c;
    shownChanged();
}

void TextEntry::shownChanged() {
    // Setters may run before init() has made the label; their values wait in the fields until
    // init() calls this.
    if (!label_) {
        return;
    }
    label_->setText(shownText());
    label_->setTextColor(text_.empty() ? placeholderColor_ : textColor_);
    setContentSize(label_->contentSize());
}

TextEntry::~TextEntry() {
    KeyboardCenter::instance()->blur(this);
}

bool TextEntry::openKeyboard() {
    if (open_) {
        return true;
    }
    if (listener_ && listener_->onOpen(this)) {
        return false;
    }
    // Set before focus() so that a keyboardLost() arriving during that call can clear it; the
    // return value then reports false.
    open_ = true;
    KeyboardCenter::instance()->focus(this);
    return open_;
}

bool TextEntry::closeKeyboard() {
    if (!open_) {
        return true;
    }
    if (listener_ && listener_->onClose(this)) {
        return false;
    }
    // Cleared before blur(), so a keyboardLost() raised by that call returns at once and the
    // listener is not called twice.
    open_ = false;
    KeyboardCenter::instance()->blur(this);
    return true;
}

void TextEntry::keyboardLost() {
    if (!open_) {
        return;
    }
    open_ = false;
    if (listener_) {
        listener_->onClose(this);  // told, but it cannot keep a keyboard it no longer has
    }
}

void TextEntry::onExit() {
    if (open_) {
        open_ = false;
        KeyboardCenter::instance()->blur(this);
        if (listener_) {
            listener_->onClose(this);
        }
    }
    GraphNode::onExit();
}

void TextEntry::setText(const std::string& text) {
    text_ = Utf8Text::sanitize(text);
    shownChanged();
}

void TextEntry::setPlaceholder(const std::string& text) {
    placeholder_ = Utf8Text::sanitize(text);
    shownChanged();
}

void TextEntry::hostInsert(const std::string& utf8) {
    if (!open_) {
        return;
    }
    std::string typed = Utf8Text::unixBreaks(Utf8Text::sanitize(utf8));
    if (typed.empty()) {
        return;
    }
    // The listener may drop this entry from the tree while it handles the text.
    Ptr<TextEntry> self(this);
    if (listener_ && listener_->onInsert(this, typed)) {
        return;
    }
    // For "ab\ncd" br is 2: "ab" is appended, the rest is dropped and the keyboard is asked to
    // close. A lone break appends nothing.
    size_t br = typed.find('\n');
    if (br != std::string::npos) {
        typed.resize(br);
    }
    if (!typed.empty()) {
        text_ += typed;
        shownChanged();
    }
    if (br != std::string::npos) {
        closeKeyboard();
    }
}

void TextEntry::hostBackspace() {
    if (!open_ || text_.empty()) {
        return;
    }
    // Keeps the entry alive should the listener release it inside onDelete().
    Ptr<TextEntry> self(this);
    if (listener_ && listener_->onDelete(this, Utf8Text::last(text_))) {
        return;
    }
    text_ = Utf8Text::dropLast(text_);
    shownChanged();
}

void TextEntry::hostReturn() {
    hostInsert("\n");
}

}  // namespace eng
