#pragma once

#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "engine/RenderQueue.h"
#include "engine/render/GlyphSheetFont.h"
#include "engine/render/TextLayout.h"

#include <string>
#include <vector>

namespace eng {

// A bitmap-font label: glyphs from the pages of a BMFont font, laid out in lines ('\n', and word wrap
// when a width is given), tinted by the node's colour and opacity. Characters the font lacks are skipped.
class GlyphSheetText : public GraphNode {
public:
    // nullptr when the font cannot be loaded.
    static GlyphSheetText* create(const std::string& text, const std::string& fntFile, float width = 0.f,
                                  HAlign align = HAlign::Left);
    bool init(const std::string& text, const std::string& fntFile, float width, HAlign align);

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setWidth(float width);
    void setAlign(HAlign align);
    GlyphSheetFont* font() const { return font_.get(); }
    size_t lineCount() const { return lines_.size(); }

    void draw(RenderQueue& queue, const Xform& world) override;

private:
    void relayout();

    std::string text_;
    Ptr<GlyphSheetFont> font_;
    float width_ = 0.f;
    HAlign align_ = HAlign::Left;
    std::vector<TextLayout::Line> lines_;
    std::vector<std::vector<DrawVertex>> pageVertices_;
    std::vector<std::vector<int>> pageIndices_;
    bool dirty_ = true;
};

}  // namespace eng
