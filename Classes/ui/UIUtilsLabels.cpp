/*
 * Turns integer ids for fonts, colours and bitmap sizes into file paths and RGB values, and builds
 * labels from them. An unknown outline colour only leaves the outline off, while an unknown bitmap
 * font or size gives no label at all. Bitmap labels are also shrunk to a box by scaleLabelToFit
 * before they are returned. Each label builder can return null, so callers have to test the
 * result.
 */
#include "ui/UIUtils.h"

#include <algorithm>

#include "engine/render/GlyphSheetText.h"
#include "engine/render/StrokeTextNode.h"
#include "engine/render/TextNode.h"

std::string UIUtils::fontNameForUIFont(int font) {
    switch (font) {
        case kLabelFontLondrina:
            return "fonts/LondrinaSolid-Regular.ttf";
        case kLabelFontHuggable:
            return "fonts/Huggable.ttf";
        default:
            return "";
    }
}

std::string UIUtils::fontNameForUIFont2(int font) {
    return fontNameForUIFont(font);
}

// For an unknown id the result is false and out keeps its former value, so callers read it only
// after true.
bool UIUtils::labelColor(int color, eng::RGB8& out) {
    switch (color) {
        case kLabelColorYellow:
            out = eng::RGB8(124, 119, 0);
            return true;
        case kLabelColorBlue:
            out = eng::RGB8(17, 34, 96);
            return true;
        case kLabelColorBrown:
            out = eng::RGB8(120, 69, 9);
            return true;
        case kLabelColorBlack:
            out = eng::RGB8(0, 0, 0);
            return true;
        case kLabelColorRed:
            out = eng::RGB8(162, 26, 26);
            return true;
        case kLabelColorGreen:
            out = eng::RGB8(33, 76, 12);
            return true;
        default:
            return false;
    }
}

// out may be null, which turns the call into a test of whether the id is known. The local copy
// means *out is written only on success.
bool UIUtils::labelColor(int color, eng::RGB8* out) {
    eng::RGB8 c;
    if (!labelColor(color, c)) {
        return false;
    }
    if (out) {
        *out = c;
    }
    return true;
}

std::string UIUtils::bmFontFile(int type, int size) {
    if (type != kLabelBMFontLondrina) {
        return "";
    }
    // The retina files carry twice the number of the plain ones, 90 for 45 and 360 for 180, so the
    // file chosen for one size id depends on the shared utils' setting at the time of the call.
    const bool retina = sharedUtils()->useRetinaResources();
    std::string file;
    if (size == kLabelBMFontSizeSmall) {
        file = retina ? "londrina_90.fnt" : "londrina_45.fnt";
    } else if (size == kLabelBMFontSizeBig) {
        file = retina ? "londrina_360.fnt" : "londrina_180.fnt";
    } else {
        return "";
    }
    return "fonts/londrina_bm/" + file;
}

eng::TextNode* UIUtils::labelTTF2(const std::string& text, int font, float size, int outlineColor,
                                  float outlineSize) {
    eng::TextNode* label = eng::TextNode::create(text, fontNameForUIFont2(font), size);
    if (!label) {
        return nullptr;
    }
    label->setKerning(-2.f);
    eng::RGB8 c;
    if (labelColor(outlineColor, c)) {
        // The outline width is cut to a whole number, so 1.9 becomes 1 and anything below 1
        // becomes 0. labelTTF passes its stroke size on as a float instead.
        label->setOutline(eng::RGBA8(c.r, c.g, c.b, 225), static_cast<int>(outlineSize));
    }
    return label;
}

eng::StrokeTextNode* UIUtils::labelTTF(const std::string& text, int font, float size, int strokeColor,
                                       float strokeSize) {
    eng::StrokeTextNode* label = eng::StrokeTextNode::create(text, fontNameForUIFont(font), size, eng::Sz(),
                                                             eng::HAlign::Center, eng::VAlign::Top);
    if (!label) {
        return nullptr;
    }
    eng::RGB8 c;
    if (labelColor(strokeColor, c)) {
        label->setStroke(c, strokeSize);
    }
    return label;
}

eng::GlyphSheetText* UIUtils::labelBM2(const std::string& text, int type, int size, const eng::Sz& box,
                                       float width) {
    const std::string file = bmFontFile(type, size);
    // An empty name is bmFontFile's sign for an unknown type or size, so the label is given up
    // before any file is asked for.
    if (file.empty()) {
        return nullptr;
    }
    eng::GlyphSheetText* label = eng::GlyphSheetText::create(text, file, width, eng::HAlign::Left);
    if (label) {
        scaleLabelToFit(label, box);
    }
    return label;
}

eng::GlyphSheetText* UIUtils::labelBM(const std::string& text, int type, int size, const eng::Sz& box,
                                      float width) {
    return labelBM2(text, type, size, box, width);
}

void UIUtils::scaleLabelToFit(eng::GraphNode* label, const eng::Sz& box) {
    if (!label) {
        return;
    }
    // The current scale is counted in, so a second call with the same box does not shrink the
    // label again.
    const float w = label->contentSize().w * label->scaleX();
    const float h = label->contentSize().h * label->scaleY();
    // An empty text can measure zero, and the divisions below need both sides above zero.
    if (w <= 0.f || h <= 0.f) {
        return;
    }
    // The tighter side decides and both axes get the same factor, which keeps the label's
    // proportions. A 200 x 50 label in a 100 x 40 box gives min(0.5, 0.8) = 0.5. In a 400 x 100
    // box the ratio is 2 and the label stays as it is, since this only ever shrinks.
    const float r = std::min(box.w / w, box.h / h);
    if (r < 1.f) {
        label->setScale(label->scaleX() * r, label->scaleY() * r);
    }
}
