/*
 * Lays out a category's pictures as a row of cells in a scroll pane and keeps textures for the
 * visible ones. init lists the files and makes a cell for each; after that tick, which is
 * scheduled between onEnter and onExit, compares world boxes, loads or unloads cells and moves the
 * scroll bar. A touch leads from the cell under it to a new asset made by the category. Because
 * ticks stop when the strip leaves the scene, whoever takes it away calls unload to release the
 * textures.
 */
#include "comics_creator/AssetsContainer.h"

#include <algorithm>
#include <cmath>

#include "app/Utils.h"
#include "comics_creator/Asset.h"
#include "comics_creator/AssetCategory.h"
#include "comics_creator/AssetPlaceholder.h"
#include "comics_creator/BackgroundAssetPlaceholder.h"
#include "comics_creator/Constants.h"
#include "engine/Files.h"
#include "engine/Pointer.h"
#include "engine/controls/ScrollPane.h"
#include "ui/Scrollbar.h"

namespace comicscreatorv2 {

AssetsContainer* AssetsContainer::create(const eng::Sz& size, AssetCategory* category) {
    return eng::make<AssetsContainer>(size, category);
}

std::vector<AssetFilename> AssetsContainer::assetsFilenamesForCategory(AssetCategory* category) {
    std::vector<AssetFilename> out;
    // With an empty folder name the path below would be the assets root itself, and its files
    // would pass for this category's pictures.
    if (category == nullptr || category->getResourcesFolder().empty()) {
        return out;
    }
    const std::string folder = category->getResourcesFolder();
    const std::string root = Constants::getAssetsRootPath();
    eng::Files* files = eng::Files::instance();
    for (const std::string& name : Utils::sharedUtils()->listAllFilesInPath(root + folder)) {
        const std::string full = folder + "/" + name;
        if (files->resolve(root + full).empty()) {
            continue;
        }
        // A thumbnail must have the picture's exact file name: "a/b.png" is matched with
        // "a/thumbs/b.png".
        const std::string thumb = folder + "/thumbs/" + name;
        out.push_back({full, files->resolve(root + thumb).empty() ? full : thumb});
    }
    return out;
}

bool AssetsContainer::init(const eng::Sz& size, AssetCategory* category) {
    if (!eng::GraphNode::init()) {
        return false;
    }
    category_ = category;
    setContentSize(size);
    const float s = size.h;
    const bool backgrounds = category != nullptr && category->kind() == AssetKind::Background;
    container_ = eng::GraphNode::create();
    size_t i = 0;
    for (const AssetFilename& f : assetsFilenamesForCategory(category)) {
        AssetPlaceholder* cell = backgrounds ? BackgroundAssetPlaceholder::create(f.preview, f.full)
                                             : AssetPlaceholder::create(f.preview, f.full);
        // Four bits a channel take half the memory of RGBA8888, at the cost of coarser colours.
        cell->setPixelFormat(eng::PixelFormat::RGBA4444);
        cell->setAnchor(eng::P2(0.5f, 0.5f));
        // Cell i is centred at (i + 0.5) * s. With s = 100 the third cell sits at x = 250, and its
        // content of 80 points leaves a gap of 20 to its neighbours.
        cell->setPosition(s * 0.5f + static_cast<float>(i) * s, s * 0.5f);
        cell->setContentSize(eng::Sz(s - 20.f, s - 20.f));
        container_->addChild(cell);
        placeholders_.emplace_back(cell);
        ++i;
    }
    container_->setContentSize(eng::Sz(static_cast<float>(i) * s, size.h));
    scroll_ = eng::ScrollPane::create(size, container_.get());
    scroll_->setAxis(eng::ScrollPane::Axis::Horizontal);
    scroll_->setAnchor(eng::P2(0.f, 0.f));
    scroll_->setPosition(0.f, 0.f);
    addChild(scroll_.get());

    scrollbar_ = Scrollbar::create();
    scrollbar_->setContentSize(eng::Sz(size.w, 5.f));
    scrollbar_->setAnchor(eng::P2(0.f, 0.f));
    scrollbar_->setPosition(0.f, 1.f);
    scrollbar_->setBarColor(eng::RGBAf{1.f, 1.f, 1.f, 1.f});
    scrollbar_->setBackgroundColor(eng::RGBAf{0.f, 0.f, 0.f, 0.f});
    const float cw = container_->contentSize().w;
    // The bar's width shows the visible share: a strip of 800 over content of 1600 gives 800 * 800
    // / 1600 = 400. Content narrower than the strip needs no bar and gets width 0, and the test
    // for zero keeps an empty strip out of the division.
    scrollbar_->setBarWidth(cw < size.w || cw <= 0.f ? 0.f : size.w * size.w / cw);
    addChild(scrollbar_.get(), 1);
    return true;
}

void AssetsContainer::onEnter() {
    eng::GraphNode::onEnter();
    scheduleTick();
}

void AssetsContainer::onExit() {
    unscheduleTick();
    eng::GraphNode::onExit();
}

// Maps two opposite corners to world space; the minimum and the absolute difference keep the box
// valid when a negative scale swaps them. Two corners are enough only while neither the node nor
// its ancestors are rotated.
eng::Box AssetsContainer::worldBox(eng::GraphNode* node) const {
    const eng::P2 a = node->toWorld(eng::P2(0.f, 0.f));
    const eng::P2 b = node->toWorld(eng::P2(node->contentSize().w, node->contentSize().h));
    return eng::Box(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void AssetsContainer::tick(float /*dt*/) {
    const eng::Box view = worldBox(this);
    for (const auto& cell : placeholders_) {
        const eng::Box box = worldBox(cell.get());
        // Touching edges do not count: a cell just beside the view stays unloaded.
        const bool inView = box.maxX() > view.minX() && box.minX() < view.maxX() &&
                            box.maxY() > view.minY() && box.minY() < view.maxY();
        if (inView && cell->visible()) {
            cell->load();
        } else {
            cell->unload();
        }
    }
    const float cw = container_->contentSize().w;
    if (cw > 0.f) {
        // The bar moves against the content, scaled down by strip width over content width: an
        // offset of -400 with content of 1600 in a strip of 800 puts it at 200.
        scrollbar_->setBarOffset(-scroll_->offset().x * contentSize().w / cw);
    }
}

// The strip's own box is tested first because cells scrolled out of view still have world boxes
// and could be hit outside the strip. Each hit creates a new asset, so call this once per drag.
Asset* AssetsContainer::assetForTouch(eng::Pointer* touch) {
    if (touch == nullptr || category_ == nullptr || !worldBox(this).contains(touch->location())) {
        return nullptr;
    }
    for (const auto& cell : placeholders_) {
        if (worldBox(cell.get()).contains(touch->location())) {
            return category_->createAsset(cell->getFullRelativePath());
        }
    }
    return nullptr;
}

void AssetsContainer::forceTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) {
    scroll_->pointerCancelled(touch, event);
}

void AssetsContainer::unload() {
    // Ends a running glide so that the strip does not carry it into its next showing.
    scroll_->stopGlide();
    for (const auto& cell : placeholders_) {
        cell->unload();
    }
}

}  // namespace comicscreatorv2
