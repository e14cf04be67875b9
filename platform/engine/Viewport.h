#pragma once

#include "engine/Geometry.h"

#include <string>

namespace eng {

// The view: frame size in device pixels, the design resolution and how it fits the frame.
class Viewport {
public:
    enum class Fit {
        FixedHeight,  // the design height is kept; the width follows the frame's aspect
        ExactFit      // the design size is stretched over the frame
    };

    bool hasView() const { return hasView_; }
    void createView(const std::string& name);
    const std::string& viewName() const { return name_; }
    void setFrameSize(const Sz& pixels);
    const Sz& frameSize() const { return frame_; }
    void setDesign(const Sz& design, Fit fit);
    const Sz& design() const { return design_; }
    Fit fit() const { return fit_; }
    // Size of the window in design units.
    Sz windowSize() const;
    // Device pixels per design unit, per axis.
    float scaleX() const;
    float scaleY() const;
    float contentScale() const { return contentScale_; }
    void setContentScale(float s) { contentScale_ = s > 0.f ? s : 1.f; }

private:
    bool hasView_ = false;
    std::string name_;
    Sz frame_{1024.f, 768.f};
    Sz design_{1024.f, 768.f};
    Fit fit_ = Fit::ExactFit;
    float contentScale_ = 1.f;
};

}  // namespace eng
