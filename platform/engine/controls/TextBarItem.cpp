/*
 * Shows a line of text as a bar item whose colour follows its state. The label is a child, and
 * setText copies its size to the item, while colour changes go through refreshLook.
 */
#include "engine/controls/TextBarItem.h"

namespace eng {

TextBarItem* TextBarItem::create(const std::string& text, const std::string& font, float size,
                                 const RGB8& color, const RGB8& pressedColor) {
    return make<TextBarItem>(text, font, size, color, pressedColor);
}

bool TextBarItem::init(const std::string& text, const std::string& font, float size, const RGB8& color,
                       const RGB8& pressedColor) {
    if (!BarItem::init()) {
        return false;
    }
    label_ = TextNode::create(text, font, size);
    if (!label_) {
        return false;
    }
    label_->setAnchor(P2(0.f, 0.f));
    addChild(label_.get());
    color_ = color;
    pressedColor_ = pressedColor;
    // The label already has this text; the call is needed to give the item the label's size.
    setText(text);
    refreshLook();
    return true;
}

void TextBarItem::setText(const std::string& text) {
    label_->setText(text);
    setContentSize(label_->contentSize());
}

void TextBarItem::setColors(const RGB8& color, const RGB8& pressedColor) {
    color_ = color;
    pressedColor_ = pressedColor;
    refreshLook();
}

void TextBarItem::setDisabledColor(const RGB8& color) {
    disabledColor_ = color;
    refreshLook();
}

void TextBarItem::refreshLook() {
    if (!label_) {
        return;
    }
    // Disabled wins over pressed, so an item that is both shows the disabled colour.
    const RGB8& c = !enabled() ? disabledColor_ : selected() ? pressedColor_ : color_;
    label_->setTextColor(RGBA8(c.r, c.g, c.b, 255));
}

}  // namespace eng
