#pragma once

#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "engine/render/Surface.h"
#include "engine/render/TextLayout.h"

#include <string>
#include <vector>

namespace eng {

// A TrueType label: text in a font file at a size, laid out in lines ('\n' and word wrap at the box width,
// or else at the maximum line width), aligned in its box, with a text colour and an optional outline. The
// content size is the box where one is given (a zero height means "as tall as the text"), else the text's
// extent. The text is drawn into its own surface from cached glyphs, rebuilt only when the label changes.
class TextNode : public GraphNode {
public:
    static TextNode* create(const std::string& text, const std::string& font, float size,
                            const Sz& box = Sz(), HAlign h = HAlign::Left, VAlign v = VAlign::Top);
    bool init(const std::string& text, const std::string& font, float size, const Sz& box, HAlign h,
              VAlign v);

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setFont(const std::string& font);
    const std::string& font() const { return font_; }
    void setFontSize(float size);
    float fontSize() const { return size_; }
    // The text box; zero width = no box.
    void setBox(const Sz& box);
    const Sz& box() const { return box_; }
    void setMaxLineWidth(float width);
    float maxLineWidth() const { return maxLineWidth_; }
    void setAlign(HAlign h, VAlign v);
    HAlign hAlign() const { return hAlign_; }
    VAlign vAlign() const { return vAlign_; }
    void setTextColor(const RGBA8& c);
    const RGBA8& textColor() const { return textColor_; }
    // Outline `thickness` pixels wide around every glyph; 0 removes it.
    void setOutline(const RGBA8& color, int thickness);
    void clearOutline() { setOutline(outlineColor_, 0); }
    const RGBA8& outlineColor() const { return outlineColor_; }
    int outlineThickness() const { return outline_; }
    // Extra space between characters, may be negative.
    void setKerning(float extra);
    float kerning() const { return kerning_; }

    size_t lineCount() const { return lines_.size(); }
    float lineHeight() const { return lineHeight_; }
    // The rendered text (built on demand); nullptr for an empty label.
    Surface* surface();
    // Times the surface was rebuilt; for tests of the caching.
    unsigned rebuilds() const { return rebuilds_; }

    void draw(RenderQueue& queue, const Xform& world) override;

private:
    void relayout();
    void rebuild();
    int pixelSize() const;

    std::string text_;
    std::string font_;
    float size_ = 12.f;
    Sz box_;
    float maxLineWidth_ = 0.f;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    RGBA8 textColor_;
    RGBA8 outlineColor_{0, 0, 0, 255};
    int outline_ = 0;
    float kerning_ = 0.f;

    std::vector<TextLayout::Line> lines_;
    float lineHeight_ = 0.f;
    float ascender_ = 0.f;
    Ptr<Surface> surface_;
    bool dirty_ = true;
    unsigned rebuilds_ = 0;
};

}  // namespace eng
