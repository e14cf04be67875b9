/*
 * Derives the window size and scales from the frame and design sizes; the setters ignore sizes
 * that are not positive, which keeps the divisors above zero.
 */
#include "engine/Viewport.h"

namespace eng {

void Viewport::createView(const std::string& name) {
    hasView_ = true;
    name_ = name;
}

void Viewport::setFrameSize(const Sz& pixels) {
    if (pixels.w > 0.f && pixels.h > 0.f) {
        frame_ = pixels;
    }
}

void Viewport::setDesign(const Sz& design, Fit fit) {
    if (design.w > 0.f && design.h > 0.f) {
        design_ = design;
        fit_ = fit;
    }
}

Sz Viewport::windowSize() const {
    if (fit_ == Fit::FixedHeight) {
        // A 1920 x 1080 frame with a 1024 x 768 design gives about 1365.3 x 768.
        return Sz(frame_.w * design_.h / frame_.h, design_.h);
    }
    return design_;
}

float Viewport::scaleX() const {
    return fit_ == Fit::FixedHeight ? frame_.h / design_.h : frame_.w / design_.w;
}

float Viewport::scaleY() const {
    return frame_.h / design_.h;
}

}  // namespace eng
