/*
 * Shows up to four subcategory toggles on a fixed ring and remembers the chosen one. init builds
 * the ring, an empty holder and the toggle group, and must run before loadCategories, which swaps
 * the holder's contents for a new set. A tap then updates selected_ and tells the delegate.
 */
#include "comics_creator/SubCategorySelector.h"

#include <cmath>

#include "comics_creator/AssetCategory.h"
#include "comics_creator/CategorySelectorDelegate.h"
#include "engine/render/ImageNode.h"
#include "ui/ToggleButton.h"
#include "ui/ToggleButtonGroup.h"

namespace comicscreatorv2 {

namespace {
constexpr float kPi = 3.14159265f;
}

SubCategorySelector* SubCategorySelector::create() {
    return eng::make<SubCategorySelector>();
}

bool SubCategorySelector::init() {
    if (!eng::GraphNode::init()) {
        return false;
    }
    eng::ImageNode* ring = eng::ImageNode::createFromFile("ui_top_wheel_2.png");
    if (ring == nullptr) {
        return false;
    }
    ring->setAnchor(eng::P2(0.f, 0.f));
    ring->setPosition(0.f, 0.f);
    addChild(ring);
    setContentSize(ring->contentSize());
    setAnchor(eng::P2(0.5f, 0.5f));
    // The toggles live apart from the ring picture, so clearing them leaves the ring in place.
    holder_ = eng::GraphNode::create();
    holder_->setContentSize(ring->contentSize());
    addChild(holder_.get(), 1);
    group_ = ToggleButtonGroup::create();
    return true;
}

void SubCategorySelector::loadCategories(const std::vector<AssetCategory*>& categories) {
    holder_->removeAllChildren();
    group_->clear();
    buttons_.clear();
    selected_ = nullptr;
    // These are 67.5, 22.5, -22.5 and -67.5 degrees, from upper right down to lower right. With a
    // width of 300 the radius is 120, so the second toggle sits about 111 right of the centre and
    // 46 above it.
    const float angles[] = {3.f * kPi / 8.f, kPi / 8.f, -kPi / 8.f, -3.f * kPi / 8.f};
    const float radius = holder_->contentSize().w / 2.f - 30.f;
    const eng::P2 centre(holder_->contentSize().w / 2.f, holder_->contentSize().h / 2.f);
    for (size_t i = 0; i < categories.size() && i < 4; ++i) {
        AssetCategory* category = categories[i];
        eng::ImageNode* normal = eng::ImageNode::createFromFile(category->getIconFilename());
        eng::ImageNode* selected = eng::ImageNode::createFromFile(category->getIconSelectedFilename());
        if (normal == nullptr) {
            // The angle goes by i, so a category without an icon leaves a gap on the ring, and
            // later buttons_ indices differ from those of categories.
            continue;
        }
        ToggleButton* b =
            selected != nullptr ? ToggleButton::create(normal, selected) : ToggleButton::create(normal);
        b->setAnchor(eng::P2(0.5f, 0.5f));
        b->setConsumeTouch(false);
        b->setExtraTouchArea(eng::Sz(50.f, 50.f));
        b->setGroup(group_.get());
        b->setPosition(centre.x + radius * std::cos(angles[i]), centre.y + radius * std::sin(angles[i]));
        b->setCallback([this, category](Button*) {
            // Set first, so the delegate already sees the new choice in selectedCategory.
            selected_ = category;
            if (delegate_ != nullptr) {
                delegate_->onSubCategorySelectorSelect(this, category);
            }
        });
        holder_->addChild(b);
        buttons_.emplace_back(b, category);
    }
    if (!buttons_.empty()) {
        group_->select(buttons_[0].first);
        selected_ = buttons_[0].second;
    }
}

}  // namespace comicscreatorv2
