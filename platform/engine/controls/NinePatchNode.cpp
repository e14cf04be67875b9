/*
 * Draws an image region as up to nine child pieces that are stretched by different amounts.
 * setInsets clamps the cuts and calls rebuild, which makes one ImageNode for each cell that has
 * area and ends with layout. A change of size runs layout alone, which moves, scales and shows or
 * hides the pieces already there. Both passes count rows from the top, although node space has y
 * pointing up.
 */
#include "engine/controls/NinePatchNode.h"

#include <algorithm>

namespace eng {

NinePatchNode* NinePatchNode::create(ImageRegion* region) {
    if (!region) {
        return nullptr;
    }
    Sz s = region->rect().size;
    Insets third;
    third.left = third.right = s.w / 3.f;
    third.top = third.bottom = s.h / 3.f;
    return make<NinePatchNode>(region, third);
}

NinePatchNode* NinePatchNode::create(ImageRegion* region, const Insets& insets) {
    return make<NinePatchNode>(region, insets);
}

bool NinePatchNode::init(ImageRegion* region, const Insets& insets) {
    if (!GraphNode::init() || !region || !region->surface()) {
        return false;
    }
    region_ = region;
    setOpacityCascades(true);
    setColorCascades(true);
    setAnchor(P2(0.5f, 0.5f));
    // The base version sets the size without a layout pass; setInsets below runs one when the
    // pieces exist.
    GraphNode::setContentSize(region->rect().size);
    setInsets(insets);
    return true;
}

void NinePatchNode::setInsets(const Insets& in) {
    Sz s = region_->rect().size;
    Insets fixed;
    // Left and top are clamped first, and right and bottom get what remains. On a frame 30 wide,
    // left 20 and right 15 become 20 and 10, so the middle column has no width.
    fixed.left = std::max(0.f, std::min(in.left, s.w));
    fixed.right = std::max(0.f, std::min(in.right, s.w - fixed.left));
    fixed.top = std::max(0.f, std::min(in.top, s.h));
    fixed.bottom = std::max(0.f, std::min(in.bottom, s.h - fixed.top));
    insets_ = fixed;
    rebuild();
}

void NinePatchNode::setContentSize(const Sz& size) {
    GraphNode::setContentSize(Sz(std::max(0.f, size.w), std::max(0.f, size.h)));
    layout();
}

ImageNode* NinePatchNode::piece(int row, int column) const {
    if (row < 0 || row > 2 || column < 0 || column > 2) {
        return nullptr;
    }
    return pieces_[row][column].get();
}

void NinePatchNode::rebuild() {
    for (auto& row : pieces_) {
        for (auto& p : row) {
            if (p) {
                removeChild(p.get(), true);
                p = nullptr;
            }
        }
    }
    const Box& r = region_->rect();
    const float w0 = r.size.w, h0 = r.size.h;
    const float xs[3] = {0.f, insets_.left, w0 - insets_.right};
    const float ws[3] = {insets_.left, w0 - insets_.left - insets_.right, insets_.right};
    const float ys[3] = {0.f, insets_.top, h0 - insets_.bottom};  // from the top of the image
    const float hs[3] = {insets_.top, h0 - insets_.top - insets_.bottom, insets_.bottom};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // A cell without area gets no node, so its slot stays null and layout has to skip it.
            if (ws[col] <= 0.f || hs[row] <= 0.f) {
                continue;
            }
            Box part;
            // Only the origin differs for a rotated region; the part keeps its upright width and
            // height. With h0 = 30 and a top inset of 10, row 0 starts 20 texels right of the
            // region's origin.
            if (region_->rotated()) {
                // Stored a quarter turn clockwise: upright (x, y) lives at texel (h0 - y, x).
                part = Box(r.origin.x + h0 - ys[row] - hs[row], r.origin.y + xs[col], ws[col], hs[row]);
            } else {
                part = Box(r.origin.x + xs[col], r.origin.y + ys[row], ws[col], hs[row]);
            }
            ImageNode* p = ImageNode::createFromSurface(region_->surface(), part, region_->rotated());
            if (!p) {
                continue;
            }
            p->setAnchor(P2(0.f, 0.f));
            pieces_[row][col] = p;
            addChild(p);
        }
    }
    layout();
}

void NinePatchNode::layout() {
    const Sz& size = contentSize();
    float sideW = insets_.left + insets_.right, sideH = insets_.top + insets_.bottom;
    // Insets of 20 + 20 in a width of 30 give kx = 0.75: each side is drawn 15 wide and the middle
    // column 0. When they fit, kx is 1.
    float kx = sideW > size.w && sideW > 0.f ? size.w / sideW : 1.f;
    float ky = sideH > size.h && sideH > 0.f ? size.h / sideH : 1.f;
    const float ws[3] = {insets_.left * kx, std::max(0.f, size.w - sideW * kx), insets_.right * kx};
    const float hs[3] = {insets_.top * ky, std::max(0.f, size.h - sideH * ky), insets_.bottom * ky};
    const float xs[3] = {0.f, ws[0], ws[0] + ws[1]};
    const float ys[3] = {hs[2] + hs[1], hs[2], 0.f};  // node space is y up: row 0 is on top
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            ImageNode* p = pieces_[row][col].get();
            if (!p) {
                continue;
            }
            const Sz& own = p->contentSize();
            p->setPosition(P2(xs[col], ys[row]));
            // The scale is the target size over the piece's own size, so repeated layouts do not
            // accumulate.
            p->setScale(own.w > 0.f ? ws[col] / own.w : 0.f, own.h > 0.f ? hs[row] / own.h : 0.f);
            p->setVisible(ws[col] > 0.f && hs[row] > 0.f);
        }
    }
}

}  // namespace eng
