/*
 * Fills the turning wheel with the main categories' icons and tracks which one is chosen. A tap
 * asks the base class to turn to that icon; when the turn ends, the base calls onItemSelect, which
 * lights the icon and tells the delegate. The position in items_ is the index both classes use, so
 * it must match the order of the offsets.
 */
#include "comics_creator/MainCategorySelector.h"

#include "comics_creator/AssetCategoriesManager.h"
#include "comics_creator/AssetCategory.h"
#include "comics_creator/CategorySelectorDelegate.h"
#include "engine/render/ImageNode.h"
#include "ui/Button.h"

namespace comicscreatorv2 {

MainCategorySelector* MainCategorySelector::create() {
    return eng::make<MainCategorySelector>();
}

bool MainCategorySelector::init() {
    if (!WheelSelector::init("ui_top_wheel_1.png")) {
        return false;
    }
    // Characters at 3 o'clock, then counter-clockwise: objects, dialogs, backgrounds.
    const eng::P2 offsets[] = {eng::P2(kItemRadius, 0.f), eng::P2(0.f, kItemRadius),
                               eng::P2(-kItemRadius, 0.f), eng::P2(0.f, -kItemRadius)};
    const eng::P2 centre(contentSize().w * 0.5f, contentSize().h * 0.5f);
    size_t i = 0;
    for (AssetCategory* category : AssetCategoriesManager::getInstance()->getMainCategories()) {
        eng::ImageNode* normal = eng::ImageNode::createFromFile(category->getIconFilename());
        eng::ImageNode* selected = eng::ImageNode::createFromFile(category->getIconSelectedFilename());
        // A fifth category has no place in offsets, so init fails rather than read past the array.
        if (normal == nullptr || i >= 4) {
            return false;
        }
        Button* button = selected != nullptr ? Button::create(normal, selected) : Button::create(normal);
        button->setAnchor(eng::P2(0.5f, 0.5f));
        button->setScale(0.9f);
        button->setConsumeTouch(false);
        button->setPosition(centre + offsets[i]);
        const size_t index = i;
        button->setCallback([this, index](Button*) { rotateToItem(index, true); });
        addChild(button, 1);
        items_.emplace_back(button, category);
        ++i;
    }
    return true;
}

void MainCategorySelector::onItemSelect(size_t index) {
    // Unlights the previous icon first, so at most one stays lit.
    onItemDeselect();
    selected_ = static_cast<long>(index);
    items_[index].first->setSelected(true);
    if (delegate_ != nullptr) {
        delegate_->onMainCategorySelectorSelect(this, items_[index].second);
    }
}

void MainCategorySelector::onItemDeselect() {
    if (selected_ >= 0) {
        items_[static_cast<size_t>(selected_)].first->setSelected(false);
    }
    // While nothing is chosen, as during a drag, selectedCategory returns null.
    selected_ = -1;
}

void MainCategorySelector::onUpdate() {
    for (auto& item : items_) {
        // Cancels the wheel's turn: at 90 degrees each icon gets -90 and stays upright.
        item.first->setRotation(-rotation());
    }
}

AssetCategory* MainCategorySelector::selectedCategory() const {
    return selected_ >= 0 ? items_[static_cast<size_t>(selected_)].second : nullptr;
}

}  // namespace comicscreatorv2
