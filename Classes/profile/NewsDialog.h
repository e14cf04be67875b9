#pragma once

#include "engine/Ptr.h"
#include "ui/Dialog.h"

namespace eng {
class Bitmap;
class ImageNode;
}  // namespace eng

// One announcement picture in a closable dialog, fitted into the window with a margin, its close button
// on the picture's top-right corner.
class NewsDialog : public Dialog {
public:
    static constexpr float kMargin = 50.f;

    // None when the picture cannot become a texture.
    static NewsDialog* create(eng::Bitmap* image);
    NewsDialog();
    bool init(eng::Bitmap* image);

    eng::ImageNode* picture() const { return picture_.get(); }

private:
    eng::Ptr<eng::ImageNode> picture_;
};
