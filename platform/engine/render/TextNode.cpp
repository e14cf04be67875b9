/*
 * Lays out a text label, draws it into a pixel buffer and shows that as one textured quad. Setters
 * that affect measurement call relayout(), which breaks the lines, sets the content size and marks
 * the label dirty. The pixels are made later by rebuild(), when surface() is next asked for,
 * usually from draw(). Several changes between two frames thus cost several layouts but one
 * rebuild.
 */
#include "engine/render/TextNode.h"

#include "engine/RenderQueue.h"
#include "engine/render/FontBook.h"

#include <algorithm>
#include <cmath>

namespace eng {

TextNode* TextNode::create(const std::string& text, const std::string& font, float size, const Sz& box,
                           HAlign h, VAlign v) {
    return make<TextNode>(text, font, size, box, h, v);
}

bool TextNode::init(const std::string& text, const std::string& font, float size, const Sz& box, HAlign h,
                    VAlign v) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!GraphNode::init() || !(size > 0.f)) {
        return false;
    }
    setAnchor(P2(0.5f, 0.5f));
    text_ = text;
    font_ = font;
    size_ = size;
    box_ = box;
    hAlign_ = h;
    vAlign_ = v;
    relayout();
    return true;
}

void TextNode::setText(const std::string& text) {
    if (text != text_) {
        text_ = text;
        relayout();
    }
}

void TextNode::setFont(const std::string& font) {
    if (font != font_) {
        font_ = font;
        relayout();
    }
}

void TextNode::setFontSize(float size) {
    if (size > 0.f && size != size_) {
        size_ = size;
        relayout();
    }
}

void TextNode::setBox(const Sz& box) {
    if (box != box_) {
        box_ = box;
        relayout();
    }
}

void TextNode::setMaxLineWidth(float width) {
    if (width != maxLineWidth_) {
        maxLineWidth_ = width;
        relayout();
    }
}

void TextNode::setAlign(HAlign h, VAlign v) {
    if (h != hAlign_ || v != vAlign_) {
        hAlign_ = h;
        vAlign_ = v;
        // Alignment moves the lines inside an unchanged content size, so redrawing is enough and
        // the line breaks stay.
        dirty_ = true;
    }
}

void TextNode::setTextColor(const RGBA8& c) {
    if (c != textColor_) {
        textColor_ = c;
        dirty_ = true;
    }
}

void TextNode::setOutline(const RGBA8& color, int thickness) {
    // Clamped before the comparison, so a negative thickness on a label without outline counts as
    // no change.
    thickness = std::max(0, thickness);
    if (color != outlineColor_ || thickness != outline_) {
        outlineColor_ = color;
        outline_ = thickness;
        // The thickness is part of the wrap width and the content size, hence a new layout and not
        // just a redraw.
        relayout();
    }
}

void TextNode::setKerning(float extra) {
    if (extra != kerning_) {
        kerning_ = extra;
        relayout();
    }
}

int TextNode::pixelSize() const {
    // Glyphs are requested in whole pixels: 12.5 becomes 13, and 0.3 becomes 1 instead of 0.
    return std::max(1, static_cast<int>(std::lround(size_)));
}

void TextNode::relayout() {
    FontBook* book = FontBook::instance();
    const int px = pixelSize();
    const FontBook::Metrics m = book->metrics(font_, px);
    lineHeight_ = m.lineHeight;
    ascender_ = m.ascender;
    const std::string font = font_;
    const float extra = kerning_;
    auto advance = [book, font, px, extra](uint32_t prev, uint32_t cp) {
        float a = book->glyph(font, px, cp)->advance;
        // A prev of 0 marks the start of a line, so kerning and the extra space fall between
        // characters only. rebuild() must move its pen by the same sums, or the drawn text would
        // not match the measured widths.
        if (prev) {
            a += book->kerning(font, px, prev, cp) + extra;
        }
        return a;
    };
    const float pad = static_cast<float>(outline_);
    // The outline needs room on both sides inside a box: width 100 with outline 2 wraps at 96. The
    // maximum line width limits the text alone, and the outline is added to the content size
    // below.
    const float wrap = box_.w > 0.f ? box_.w - 2.f * pad : maxLineWidth_;
    lines_ = text_.empty() ? std::vector<TextLayout::Line>()
                           : TextLayout::lines(TextLayout::decode(text_), wrap, advance);
    float widest = 0.f;
    for (const auto& l : lines_) {
        widest = std::max(widest, l.width);
    }
    Sz size;
    size.w = box_.w > 0.f ? box_.w : (lines_.empty() ? 0.f : std::ceil(widest + 2.f * pad));
    // The box height counts only together with a box width. Otherwise three lines of 14.5 with
    // outline 2 give 47.5, rounded up to 48 so that the last row is not cut.
    size.h = box_.w > 0.f && box_.h > 0.f
                 ? box_.h
                 : (lines_.empty() ? 0.f : std::ceil(lines_.size() * lineHeight_ + 2.f * pad));
    setContentSize(size);
    dirty_ = true;
}

namespace {

// Straight-alpha "over" of `color` at `coverage` onto one RGBA pixel.
void blend(uint8_t* p, const RGBA8& color, int coverage) {
    // Leaving early on zero alpha also keeps oa above zero for the division in mix(). An opaque
    // colour at coverage 128 on an empty pixel keeps its exact colour and gets alpha 128, with no
    // darkening from the black underneath.
    const float sa = color.a / 255.f * coverage / 255.f;
    if (sa <= 0.f) {
        return;
    }
    const float da = p[3] / 255.f;
    const float oa = sa + da * (1.f - sa);
    auto mix = [&](uint8_t s, uint8_t d) {
        return static_cast<uint8_t>(std::lround((s * sa + d * da * (1.f - sa)) / oa));
    };
    p[0] = mix(color.r, p[0]);
    p[1] = mix(color.g, p[1]);
    p[2] = mix(color.b, p[2]);
    p[3] = static_cast<uint8_t>(std::lround(oa * 255.f));
}

}  // namespace

void TextNode::rebuild() {
    // Cleared even when there is nothing to draw, so an empty label is not tried again on each
    // frame.
    dirty_ = false;
    ++rebuilds_;
    const Sz& size = contentSize();
    const int w = static_cast<int>(std::ceil(size.w));
    const int h = static_cast<int>(std::ceil(size.h));
    // Lines can exist without any width: a lone '\n' without box or outline gives two empty lines
    // and a width of 0.
    if (lines_.empty() || w <= 0 || h <= 0) {
        surface_ = nullptr;
        return;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 0);
    FontBook* book = FontBook::instance();
    const int px = pixelSize();
    const float pad = static_cast<float>(outline_);
    const float block = lines_.size() * lineHeight_;
    float top = pad;
    if (vAlign_ == VAlign::Center) {
        // The outline margin is equal above and below and cancels out. Text taller than the box
        // gives a negative top, for example -10 for 60 in 40, and stamp() clips what falls
        // outside.
        top = (h - block) * 0.5f;
    } else if (vAlign_ == VAlign::Bottom) {
        top = h - block - pad;
    }
    auto stamp = [&](const FontBook::Glyph* g, float penX, float baseline, const RGBA8& color) {
        // The pen stays fractional and is rounded for each glyph, so rounding errors do not add up
        // along a line. Rows count downwards, which is why the glyph's top is subtracted from the
        // baseline.
        const int ox = static_cast<int>(std::lround(penX)) + g->left;
        const int oy = static_cast<int>(std::lround(baseline)) - g->top;
        for (int y = 0; y < g->height; ++y) {
            const int ty = oy + y;
            if (ty < 0 || ty >= h) {
                continue;
            }
            for (int x = 0; x < g->width; ++x) {
                const int tx = ox + x;
                const int c = g->coverage[static_cast<size_t>(y) * g->width + x];
                if (tx < 0 || tx >= w || c == 0) {
                    continue;
                }
                blend(&pixels[(static_cast<size_t>(ty) * w + tx) * 4], color, c);
            }
        }
    };
    // Outlines of every glyph first, so that no outline covers a neighbouring glyph's fill.
    for (int pass = outline_ > 0 ? 0 : 1; pass < 2; ++pass) {
        for (size_t i = 0; i < lines_.size(); ++i) {
            const auto& line = lines_[i];
            float x = pad;
            const float room = w - 2.f * pad;
            if (hAlign_ == HAlign::Center) {
                x = pad + (room - line.width) * 0.5f;
            } else if (hAlign_ == HAlign::Right) {
                x = pad + room - line.width;
            }
            const float baseline = top + i * lineHeight_ + ascender_;
            uint32_t prev = 0;
            for (uint32_t cp : line.chars) {
                if (prev) {
                    x += book->kerning(font_, px, prev, cp) + kerning_;
                }
                const FontBook::Glyph* g = book->glyph(font_, px, cp, pass == 0 ? outline_ : 0);
                stamp(g, x, baseline, pass == 0 ? outlineColor_ : textColor_);
                // The advance is taken from the plain glyph in both passes, so each outline lands
                // exactly around its fill.
                x += book->glyph(font_, px, cp)->advance;
                prev = cp;
            }
        }
    }
    surface_ = Surface::createFromRGBA(pixels.data(), w, h);
}

Surface* TextNode::surface() {
    if (dirty_) {
        rebuild();
    }
    return surface_.get();
}

void TextNode::draw(RenderQueue& queue, const Xform& world) {
    Surface* s = surface();
    if (!s || displayedOpacity() == 0) {
        return;
    }
    const RGB8& c = displayedColor();
    // Node colour and opacity travel in the vertices, so tinting or fading the label needs no
    // rebuild.
    const RGBA8 color(c.r, c.g, c.b, displayedOpacity());
    const float w = static_cast<float>(s->pixelWidth());
    const float h = static_cast<float>(s->pixelHeight());
    DrawVertex v[4];
    const P2 corners[4] = {P2(0.f, 0.f), P2(w, 0.f), P2(w, h), P2(0.f, h)};
    const float us[4] = {0.f, 1.f, 1.f, 0.f};
    // Rows are stored top line first, so v runs against y: the corners at y 0 get v 1, the last
    // row.
    const float vs[4] = {1.f, 1.f, 0.f, 0.f};
    for (int i = 0; i < 4; ++i) {
        v[i].pos = world.apply(corners[i]);
        v[i].color = color;
        v[i].u = us[i];
        v[i].v = vs[i];
    }
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    queue.drawTriangles(s, v, 4, kQuad, 6);
}

}  // namespace eng
