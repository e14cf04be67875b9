/*
 * Finds which asset of a panel a touch is meant for: the touch must have started inside the
 * panel's world rectangle, and then the assets are tried from the front to the back.
 */
#include "comics_creator/Frame.h"

#include <algorithm>
#include <vector>

#include "comics_creator/Asset.h"
#include "engine/Pointer.h"

namespace comicscreatorv2 {

Frame* Frame::create(const eng::Sz& size) {
    return eng::make<Frame>(size);
}

bool Frame::init(const eng::Sz& size) {
    if (!eng::ScissorNode::init(size)) {
        return false;
    }
    setAnchor(eng::P2(0.f, 0.f));
    return true;
}

eng::Box Frame::worldBox() const {
    // Two opposite corners suffice as long as the panel is not turned; min and abs keep the size
    // positive when a parent is mirrored.
    const eng::P2 a = toWorld(eng::P2(0.f, 0.f));
    const eng::P2 b = toWorld(eng::P2(contentSize().w, contentSize().h));
    return eng::Box(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

Asset* Frame::selectedAsset(eng::Pointer* touch) const {
    if (touch == nullptr || !worldBox().contains(touch->start())) {
        return nullptr;
    }
    std::vector<eng::GraphNode*> kids = children();
    // Higher z goes first; at equal z the asset that arrived later wins.
    std::stable_sort(kids.begin(), kids.end(), [](eng::GraphNode* a, eng::GraphNode* b) {
        if (a->z() != b->z()) {
            return a->z() > b->z();
        }
        return a->arrival() > b->arrival();
    });
    for (eng::GraphNode* node : kids) {
        auto* asset = dynamic_cast<Asset*>(node);
        if (asset != nullptr && !asset->isVanishing() && asset->isTouchInAsset(touch)) {
            return asset;
        }
    }
    return nullptr;
}

}  // namespace comicscreatorv2
