/*
 * Lays text out in lines and turns it into textured quads, grouped by font page. init() and the
 * setters for text and width go through relayout(), which measures with the font's advances and
 * kerning and sets the node's content size. draw() then walks the stored lines, places each glyph
 * from that size, and issues one triangle batch per page in use. init() must succeed before the
 * setters for text and width are used, because relayout() reads the font without a null check.
 */
#include "engine/render/GlyphSheetText.h"

#include <algorithm>

namespace eng {

GlyphSheetText* GlyphSheetText::create(const std::string& text, const std::string& fntFile, float width,
                                       HAlign align) {
    return make<GlyphSheetText>(text, fntFile, width, align);
}

bool GlyphSheetText::init(const std::string& text, const std::string& fntFile, float width, HAlign align) {
    GlyphSheetFont* font = GlyphSheetFont::load(fntFile);
    if (!font || !GraphNode::init()) {
        return false;
    }
    setAnchor(P2(0.5f, 0.5f));
    font_ = font;
    text_ = text;
    width_ = width;
    align_ = align;
    relayout();
    return true;
}

void GlyphSheetText::setText(const std::string& text) {
    if (text != text_) {
        text_ = text;
        relayout();
    }
}

void GlyphSheetText::setWidth(float width) {
    if (width != width_) {
        width_ = width;
        relayout();
    }
}

// Alignment changes neither the line breaks nor the content size; draw() works it out from them,
// so no relayout is needed.
void GlyphSheetText::setAlign(HAlign align) {
    if (align != align_) {
        align_ = align;
        dirty_ = true;
    }
}

void GlyphSheetText::relayout() {
    GlyphSheetFont* font = font_.get();
    auto advance = [font](uint32_t prev, uint32_t cp) {
        const GlyphSheetFont::Char* c = font->find(cp);
        float a = c ? static_cast<float>(c->xadvance) : 0.f;
        // A `prev` of 0 stands for no character before this one, so no kerning is added.
        if (prev) {
            a += static_cast<float>(font->kerning(prev, cp));
        }
        return a;
    };
    // Empty text gives no lines at all, hence a content height of 0 and nothing to draw.
    lines_ = text_.empty() ? std::vector<TextLayout::Line>()
                           : TextLayout::lines(TextLayout::decode(text_), width_, advance);
    float widest = 0.f;
    for (const auto& l : lines_) {
        widest = std::max(widest, l.width);
    }
    // A given width is kept even if the lines are narrower, which leaves the room that centre and
    // right alignment share out. With width 0 the widest line sets the size.
    setContentSize(
        Sz(width_ > 0.f ? width_ : widest, static_cast<float>(lines_.size() * font->lineHeight())));
    dirty_ = true;
}

void GlyphSheetText::draw(RenderQueue& queue, const Xform& world) {
    if (lines_.empty() || displayedOpacity() == 0) {
        return;
    }
    GlyphSheetFont* font = font_.get();
    const RGB8& tint = displayedColor();
    const RGBA8 color(tint.r, tint.g, tint.b, displayedOpacity());
    // One list per page, because a draw call takes a single surface.
    pageVertices_.assign(font->pageCount(), {});
    pageIndices_.assign(font->pageCount(), {});
    const float height = contentSize().h;
    const float room = contentSize().w;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const auto& line = lines_[i];
        float x = 0.f;
        if (align_ == HAlign::Center) {
            x = (room - line.width) * 0.5f;
        } else if (align_ == HAlign::Right) {
            x = room - line.width;
        }
        // The node's y axis points up, so the first line hangs from the top edge. Three lines of
        // height 20 have their tops at 60, 40 and 20.
        const float lineTop = height - static_cast<float>(i * font->lineHeight());
        uint32_t prev = 0;
        for (uint32_t cp : line.chars) {
            const GlyphSheetFont::Char* c = font->find(cp);
            // Neither `x` nor `prev` moves for a missing glyph, so kerning applies between the
            // drawn characters on either side of it.
            if (!c) {
                continue;
            }
            if (prev) {
                x += static_cast<float>(font->kerning(prev, cp));
            }
            Surface* page = font->page(c->page);
            // A glyph without area, such as a typical space, adds no quad but still advances the
            // pen below.
            if (c->width > 0 && c->height > 0 && page) {
                const float x0 = x + c->xoffset;
                // The font's offsets go down from the line top: top 60, yoffset 4 and height 12
                // give a quad from y 44 to 56.
                const float y1 = lineTop - c->yoffset;
                const float x1 = x0 + c->width;
                const float y0 = y1 - c->height;
                const float pw = static_cast<float>(page->pixelWidth());
                const float ph = static_cast<float>(page->pixelHeight());
                const float u0 = c->x / pw, u1 = (c->x + c->width) / pw;
                const float v0 = c->y / ph, v1 = (c->y + c->height) / ph;
                auto& verts = pageVertices_[static_cast<size_t>(c->page)];
                auto& idx = pageIndices_[static_cast<size_t>(c->page)];
                const int base = static_cast<int>(verts.size());
                const P2 pos[4] = {P2(x0, y0), P2(x1, y0), P2(x1, y1), P2(x0, y1)};
                const float us[4] = {u0, u1, u1, u0};
                // Texture rows count downwards while node y goes up, so the two bottom corners
                // take v1.
                const float vs[4] = {v1, v1, v0, v0};
                for (int k = 0; k < 4; ++k) {
                    DrawVertex v;
                    v.pos = world.apply(pos[k]);
                    v.color = color;
                    v.u = us[k];
                    v.v = vs[k];
                    verts.push_back(v);
                }
                // Indices are relative to the page's whole vertex list: its second glyph starts at
                // base 4 and adds 4, 5, 6, 4, 6, 7.
                for (int k : {0, 1, 2, 0, 2, 3}) {
                    idx.push_back(base + k);
                }
            }
            x += static_cast<float>(c->xadvance);
            prev = cp;
        }
    }
    for (size_t p = 0; p < pageVertices_.size(); ++p) {
        if (!pageIndices_[p].empty()) {
            queue.drawTriangles(font->page(static_cast<int>(p)), pageVertices_[p].data(),
                                pageVertices_[p].size(), pageIndices_[p].data(), pageIndices_[p].size());
        }
    }
    dirty_ = false;
}

}  // namespace eng
