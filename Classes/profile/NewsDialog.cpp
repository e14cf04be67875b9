/*
 * Turns a bitmap into a centred picture, scales it to the dialog's content area and moves the
 * close button to its corner. A failure at any step makes init return false.
 */
#include "profile/NewsDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Bitmap.h"
#include "engine/render/ImageNode.h"
#include "engine/render/Surface.h"

NewsDialog* NewsDialog::create(eng::Bitmap* image) {
    return eng::make<NewsDialog>(image);
}

NewsDialog::NewsDialog() {
    _closable = true;
}

bool NewsDialog::init(eng::Bitmap* image) {
    if (image == nullptr || !Dialog::init()) {
        return false;
    }
    eng::Surface* texture = eng::Surface::createFromBitmap(image);
    if (texture == nullptr) {
        return false;
    }
    picture_ = eng::ImageNode::createFromSurface(texture);
    if (!picture_) {
        return false;
    }
    eng::Plane* content = contentLayer();
    const eng::Sz room(content->contentSize().w - kMargin, content->contentSize().h - kMargin);
    const eng::Sz size = picture_->contentSize();
    // Keeps the divisions below from dividing by zero.
    if (size.w <= 0.f || size.h <= 0.f) {
        return false;
    }
    // The smaller ratio fits both sides. Room of 1000 x 600 and a 500 x 400 picture give min(2,
    // 1.5) = 1.5, so small pictures are enlarged.
    const float scale = std::min(room.w / size.w, room.h / size.h);
    picture_->setAnchor(eng::P2(0.5f, 0.5f));
    picture_->setPosition(content->contentSize().w * 0.5f, content->contentSize().h * 0.5f);
    picture_->setScale(scale);
    content->addChild(picture_.get());
    if (eng::ImageBarItem* close = closeButton()) {
        close->setPosition(std::trunc(picture_->positionX() + size.w * scale * 0.5f),
                           std::trunc(picture_->positionY() + size.h * scale * 0.5f));
        // An anchor beyond 1 puts the button just inside the corner.
        close->setAnchor(eng::P2(1.2f, 1.2f));
        close->setZ(1);
    }
    return true;
}
