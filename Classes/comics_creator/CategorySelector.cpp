/*
 * Joins the main wheel and the subcategory ring into one control that reports a single chosen
 * category. Both parts call back here; a main choice first opens or closes the ring, and then the
 * delegate hears the result, while a ring choice is passed straight on.
 */
#include "comics_creator/CategorySelector.h"

#include "comics_creator/AssetCategoriesManager.h"
#include "comics_creator/AssetCategory.h"
#include "comics_creator/MainCategorySelector.h"
#include "comics_creator/SubCategorySelector.h"
#include "engine/BasicMotions.h"

namespace comicscreatorv2 {

namespace {

void scaleTo(eng::GraphNode* node, float s, bool animated) {
    // Stops a scaling still under way, so that two quick choices do not pull the node towards
    // different sizes.
    node->stopAll();
    if (animated) {
        node->run(eng::make<eng::ScaleTo>(0.3f, s, s));
    } else {
        node->setScale(s);
    }
}

}  // namespace

CategorySelector* CategorySelector::create() {
    return eng::make<CategorySelector>();
}

bool CategorySelector::init() {
    if (!eng::GraphNode::init()) {
        return false;
    }
    main_ = MainCategorySelector::create();
    sub_ = SubCategorySelector::create();
    if (!main_ || !sub_) {
        return false;
    }
    setContentSize(main_->contentSize());
    setAnchor(eng::P2(0.5f, 0.5f));
    const eng::P2 centre(contentSize().w * 0.5f, contentSize().h * 0.5f);
    main_->setPosition(centre);
    sub_->setPosition(centre);
    addChild(main_.get(), 1);
    addChild(sub_.get(), 0);
    // Characters at start, so the Tarvelo characters are on show.
    main_->onItemSelect(0);
    // The first selection is made without animation and before the delegates are set, so building
    // the control reports nothing.
    select(AssetCategoriesManager::getInstance()->getMainCategories()[0], false);
    main_->setDelegate(this);
    sub_->setDelegate(this);
    return true;
}

// The category must not be null, as its subcategories are read at once.
void CategorySelector::select(AssetCategory* category, bool animated) {
    mainCategory_ = category;
    if (!category->getSubcategories().empty()) {
        showSubCategories(category, animated);
    } else {
        hideSubCategories(animated);
    }
}

void CategorySelector::showSubCategories(AssetCategory* parent, bool animated) {
    sub_->loadCategories(parent->getSubcategories());
    subsShown_ = true;
    scaleTo(main_.get(), 0.57f, animated);
    scaleTo(sub_.get(), 1.f, animated);
}

void CategorySelector::hideSubCategories(bool animated) {
    // The ring's choice outranks the wheel's in selectedCategory, so the ring is emptied as well
    // as shrunk to nothing.
    sub_->loadCategories({});
    subsShown_ = false;
    scaleTo(main_.get(), 1.f, animated);
    scaleTo(sub_.get(), 0.f, animated);
}

AssetCategory* CategorySelector::selectedCategory() const {
    if (sub_->selectedCategory() != nullptr) {
        return sub_->selectedCategory();
    }
    return main_->selectedCategory() != nullptr ? main_->selectedCategory() : mainCategory_;
}

void CategorySelector::onMainCategorySelectorSelect(MainCategorySelector* /*selector*/,
                                                    AssetCategory* category) {
    select(category, true);
    if (delegate_ != nullptr) {
        // Asked after the ring has been loaded, so a subcategory already chosen there is reported
        // in place of its parent.
        delegate_->onCategorySelectorSelect(this, selectedCategory());
    }
}

void CategorySelector::onSubCategorySelectorSelect(SubCategorySelector* /*selector*/,
                                                   AssetCategory* category) {
    if (delegate_ != nullptr) {
        delegate_->onCategorySelectorSelect(this, category);
    }
}

}  // namespace comicscreatorv2
