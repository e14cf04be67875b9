#pragma once

#include "engine/Ptr.h"
#include "engine/controls/BarItem.h"
#include "engine/render/TextNode.h"

#include <string>

namespace eng {

// An item that is a line of text in a font file: one text colour normally, another while pressed and a
// third while disabled. The item is as big as its label.
class TextBarItem : public BarItem {
public:
    static TextBarItem* create(const std::string& text, const std::string& font, float size,
                               const RGB8& color, const RGB8& pressedColor);
    bool init(const std::string& text, const std::string& font, float size, const RGB8& color,
              const RGB8& pressedColor);

    void setText(const std::string& text);
    const std::string& text() const { return label_->text(); }
    void setColors(const RGB8& color, const RGB8& pressedColor);
    void setDisabledColor(const RGB8& color);
    const RGB8& textColor() const { return color_; }
    const RGB8& pressedColor() const { return pressedColor_; }
    TextNode* label() const { return label_.get(); }

protected:
    void refreshLook() override;

private:
    Ptr<TextNode> label_;
    RGB8 color_;
    RGB8 pressedColor_;
    RGB8 disabledColor_{126, 126, 126};
};

}  // namespace eng
