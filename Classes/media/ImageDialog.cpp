/*
 * Shows a given picture in a dialog, scaled to cover a clipped frame in the middle of the window.
 * init() loads the document, builds the clip node and hangs the picture in it; a subclass may then
 * call addButtonBar() to add its buttons and shift the frame up. That call needs the layers init()
 * has loaded.
 */
#include "media/ImageDialog.h"

#include <algorithm>

#include "engine/Stage.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/MaskNode.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenekit/LHLayer.h"

ImageDialog* ImageDialog::create(eng::GraphNode* picture) {
    return eng::make<ImageDialog>(picture);
}

ImageDialog::ImageDialog() {
    _closable = true;
}

eng::GraphNode* ImageDialog::mainLayer() const {
    return loader() != nullptr ? loader()->layerWithUniqueName("MAIN_LAYER") : nullptr;
}

bool ImageDialog::init(eng::GraphNode* picture) {
    if (picture == nullptr || !Dialog::init() || !loadFromLevelFile(kDocument)) {
        return false;
    }
    picture_ = picture;
    if (closeButton() != nullptr) {
        closeButton()->setScale(1.2f);
    }
    eng::GraphNode* main = mainLayer();
    // Leaves a margin of 20 on each side of the layer.
    const eng::Sz frame(main->contentSize().w - 40.f, main->contentSize().h - 40.f);
    eng::MaskNode* clip = eng::MaskNode::createRect(frame);
    clip->setContentSize(frame);
    clip->setAnchor(eng::P2(0.5f, 0.5f));
    const eng::Sz window = eng::Stage::instance()->windowSize();
    clip->setPosition(main->fromWorld(eng::P2(window.w / 2.f, window.h / 2.f)));
    main->addChild(clip, -1);
    const eng::Sz ps = picture->contentSize();
    // The larger ratio fills the frame both ways, and the clip cuts off the excess. A 200x100
    // picture in a 400x300 frame gets max(2, 3) = 3 and becomes 600x300, losing 100 on the left
    // and on the right. An empty picture keeps scale 1, which avoids a division by zero.
    const float cover = (ps.w > 0.f && ps.h > 0.f) ? std::max(frame.w / ps.w, frame.h / ps.h) : 1.f;
    picture->setScale(cover);
    picture->setAnchor(eng::P2(0.5f, 0.5f));
    picture->setPosition(frame.w / 2.f, frame.h / 2.f);
    clip->addChild(picture);
    return true;
}

void ImageDialog::addButtonBar(eng::GraphNode* bar, float buttonH) {
    bar->setPosition(contentLayer()->contentSize().w / 2.f, 10.f + buttonH / 2.f);
    contentLayer()->addChild(bar, 2);
    if (eng::GraphNode* main = mainLayer()) {
        // Moves the frame up by half the height of the bar's top edge. With buttonH 60 the bar's
        // centre is at 40 and its top at 70, so the frame rises by 35.
        main->setPositionY(main->positionY() + (bar->positionY() + buttonH / 2.f) * 0.5f);
        if (closeButton() != nullptr) {
            // Worked out after the frame has moved, and by way of world coordinates, because the
            // button is placed in contentLayer's space and not in the frame's.
            eng::P2 corner = main->toWorld(eng::P2(main->contentSize().w, 0.f));
            corner.y += eng::Stage::instance()->windowSize().h;
            closeButton()->setPosition(contentLayer()->fromWorld(corner));
        }
    }
}
