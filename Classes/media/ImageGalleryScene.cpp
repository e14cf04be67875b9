/*
 * Lays out a subclass's pictures as a scrolling two-column wall and keeps pixels only for those in
 * view. init() builds the surroundings and the container from the level document; loadImages()
 * asks images() for the pictures, wraps each in a decorated cell and passes the cells to
 * loadItems(), which builds the grid. Each cell carries its picture as its user object, and both
 * the per-frame view check and the tap handler find the picture that way. loadImages() can run
 * again later, since loadItems() clears the previous wall first.
 */
#include "media/ImageGalleryScene.h"

#include <algorithm>
#include <cmath>

#include "engine/Prefs.h"
#include "engine/Stage.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "events/ScaleFutureAction.h"
#include "media/GalleryPicture.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "ui/ColorNode.h"
#include "ui/GridView.h"
#include "ui/UIUtils.h"

namespace {

constexpr const char* kPicturesInViewKey = "ImageGalleryScene::picturesInView";

old::LHSprite* gallerySprite(const std::string& name) {
    return old::LHSprite::spriteWithName(name, ImageGalleryScene::kSheet, ImageGalleryScene::kSpriteDocument);
}

}  // namespace

ImageGalleryScene::ImageGalleryScene() = default;

ImageGalleryScene::~ImageGalleryScene() = default;

bool ImageGalleryScene::init(bool loadNow) {
    if (!BaseLayer::init()) {
        return false;
    }
    if (old::LHSprite* background = gallerySprite("fondo")) {
        UIUtils::scaleToScreenSize(background);
        addChild(background, -2);
    }
    loader_ = std::make_unique<old::CustomLHLoader>(kDocument);
    loader_->addObjectsToWorld(nullptr, this);
    old::LHLayer* main = loader_->layerWithUniqueName("MAIN_LAYER");
    if (main != nullptr) {
        main->setZ(0);
        UIUtils::rearrangeLevel(main, UIUtils::kRearrangeCentered);
    }
    if (old::LHSprite* plants = loader_->spriteWithUniqueName("top_plants")) {
        const float shown = plants->contentSize().w * plants->scaleX();
        // Stretches the plants to the design width. Drawn 800 wide at scale 2 for a design width
        // of 1000, they get 2 * 1000 / 800 = 2.5. A zero width is left alone, as it would divide
        // by zero.
        if (shown > 0.f) {
            plants->setScaleX(plants->scaleX() * UIUtils::designWidth() / shown);
        }
        plants->setPositionX(main != nullptr ? main->fromWorld(eng::P2(UIUtils::designWidth() / 2.f, 0.f)).x
                                             : UIUtils::designWidth() / 2.f);
    }
    if (old::LHSprite* close = loader_->spriteWithUniqueName("close_placeholder")) {
        if (eng::ImageBarItem* item = UIUtils::closeButtonItem()) {
            item->setAction(this, static_cast<eng::Handler>(&ImageGalleryScene::onCloseSelected));
            item->setAnchor(eng::P2(0.f, 0.f));
            item->setPosition(0.f, 0.f);
            eng::ButtonBar* menu = eng::ButtonBar::create({item});
            menu->setContentSize(item->contentSize());
            UIUtils::replacePlaceholder(close, menu, this);
        }
    }
    // Without this sprite container_ stays empty and loadImages() returns at once, so the scene
    // opens with no wall.
    if (old::LHSprite* area = loader_->spriteWithUniqueName("container")) {
        container_ = eng::GraphNode::create();
        container_->setContentSize(
            eng::Sz(area->contentSize().w * area->scaleX(), area->contentSize().h * area->scaleY()));
        UIUtils::replacePlaceholder(area, container_.get(), this);
        // Puts the wall between the background at -2 and the document's main layer at 0.
        container_->setZ(-1);
    }
    // With false, the pictures are not asked for until someone calls loadImages(), for a subclass
    // whose pictures are not ready yet.
    if (loadNow) {
        loadImages();
    }
    return true;
}

void ImageGalleryScene::onCloseSelected(eng::Counted* /*sender*/) {
    eng::Stage::instance()->pop();
}

void ImageGalleryScene::loadImages() {
    if (!container_) {
        return;
    }
    // Half the container each way, less 50 for the gaps: a 900x600 container gives cells of
    // 400x250. A container of 100 or less on a side would leave no room for a cell.
    const eng::Sz cell(container_->contentSize().w / 2.f - 50.f, container_->contentSize().h / 2.f - 50.f);
    static const float kTurns[] = {-2.5f, 2.f, 2.5f, -1.5f};
    std::vector<eng::GraphNode*> cells;
    size_t i = 0;
    for (eng::GraphNode* picture : images(cell)) {
        if (picture == nullptr) {
            // Skipped before `i` advances, so a missing picture does not break the cycle of turns.
            continue;
        }
        eng::GraphNode* holder = eng::GraphNode::create();
        holder->setContentSize(cell);
        holder->setAnchor(eng::P2(0.5f, 0.5f));
        const eng::Sz ps = picture->contentSize();
        // The smaller ratio keeps the whole picture inside the cell. An 800x400 picture in a
        // 400x250 cell gets min(0.5, 0.625) = 0.5 and is shown at 400x200.
        const float s = (ps.w > 0.f && ps.h > 0.f) ? std::min(cell.w / ps.w, cell.h / ps.h) : 1.f;
        picture->setScale(s);
        picture->setAnchor(eng::P2(0.5f, 0.5f));
        picture->setPosition(cell.w / 2.f, cell.h / 2.f);
        holder->addChild(picture, 1);
        const eng::Sz shown(ps.w * s, ps.h * s);
        // Four larger than the shown picture and centred behind it, so a rim of 2 shows on every
        // side. The opacity is the picture's at this moment and does not follow later changes.
        ColorNode* shadow =
            ColorNode::create(eng::RGBA8{0, 0, 0, picture->opacity()}, eng::Sz(shown.w + 4.f, shown.h + 4.f));
        shadow->setAnchor(eng::P2(0.5f, 0.5f));
        shadow->setPosition(cell.w / 2.f, cell.h / 2.f);
        holder->addChild(shadow, 0);
        // The corners of the picture as shown, not of the cell: 400x200 in a 400x250 cell has its
        // top corners at (0, 225) and (400, 225).
        const eng::P2 topLeft(cell.w / 2.f - shown.w / 2.f, cell.h / 2.f + shown.h / 2.f);
        const eng::P2 topRight(cell.w / 2.f + shown.w / 2.f, topLeft.y);
        for (int side = 0; side < 2; ++side) {
            old::LHSprite* tape = gallerySprite("frame_sticker");
            if (tape == nullptr) {
                break;
            }
            const float w = tape->contentSize().w;
            const float h = tape->contentSize().h;
            tape->setFlipX(side == 1);
            tape->setAnchor(side == 0 ? eng::P2(0.f, 1.f) : eng::P2(1.f, 1.f));
            // Each tape sticks out past its corner by a third of its size. A 60x30 tape on a
            // corner at (0, 225) has its own top left at (-20, 235); the right one is mirrored.
            tape->setPosition(side == 0 ? topLeft + eng::P2(-w / 3.f, h / 3.f)
                                        : topRight + eng::P2(w / 3.f, h / 3.f));
            holder->addChild(tape, 2);
        }
        holder->setRotation(kTurns[i % 4]);
        // The link from cell to picture that updatePicturesInView() and onActivateItem() rely on;
        // without it pictures would get no pixels and taps would do nothing.
        holder->setUserObject(picture);
        cells.push_back(holder);
        ++i;
    }
    loadItems(cells);
    // The tip appears only if there is something to scroll, and the stored flag keeps it from
    // appearing again. A wall that fits its view does not use up that one showing.
    if (grid_ != nullptr && grid_->container() != nullptr &&
        grid_->container()->contentSize().h > grid_->contentSize().h &&
        !eng::Prefs::instance()->getBool(kScrollTipDefaultsKey)) {
        const eng::P2 at = grid_->toWorld(eng::P2(60.f, grid_->contentSize().h / 4.f));
        UIUtils::showScrollTip(this, fromWorld(at), UIUtils::kScrollTipHorizontal);
        eng::Prefs::instance()->setBool(kScrollTipDefaultsKey, true);
        eng::Prefs::instance()->flush();
    }
    // Also reached when there were no pictures; grid() is null then.
    onLoadImagesFinished();
}

void ImageGalleryScene::loadItems(const std::vector<eng::GraphNode*>& cells) {
    // The old wall goes first, and the bare grid_ pointer is cleared along with it. The repeating
    // check is cancelled before the early returns, so an empty wall leaves no callback running.
    container_->removeAllChildren();
    grid_ = nullptr;
    if (scheduled(kPicturesInViewKey)) {
        cancel(kPicturesInViewKey);
    }
    if (cells.empty()) {
        return;
    }
    grid_ = GridView::create(cells, container_->contentSize(), 2, false, true, true);
    if (grid_ == nullptr) {
        return;
    }
    grid_->setAnchor(eng::P2(0.f, 0.f));
    grid_->setPosition(0.f, 0.f);
    grid_->setDelegate(this);
    container_->addChild(grid_);
    for (eng::GraphNode* cell : cells) {
        cell->setZ(1);
        // On a wall in view the scale-in starts now; on one built before it is shown, when it enters.
        prepareEnterAction(cell, ScaleFutureAction::create());
    }
    if (eng::GraphNode* content = grid_->container()) {
        // The tiles reach one view height beyond each end of the content: content 1000 high in a
        // 600-high view gets 2200 of tiles, 600 extra above and below.
        const eng::Sz area(content->contentSize().w, content->contentSize().h + 2.f * grid_->contentSize().h);
        eng::GraphNode* tiles = eng::GraphNode::create();
        tiles->setContentSize(area);
        tiles->setAnchor(eng::P2(0.5f, 0.5f));
        tiles->setPosition(content->contentSize().w / 2.f, content->contentSize().h / 2.f);
        if (old::LHSprite* probe = gallerySprite("background_tile")) {
            const float tw = probe->contentSize().w;
            const float th = probe->contentSize().h;
            // The probe only supplies the step. A tile of zero size must not enter these loops, as
            // they would never end. Tiles are added while their near edge is inside the area, so a
            // width of 250 with 100-wide tiles takes three, the last one overhanging.
            for (float y = th / 2.f; y - th / 2.f < area.h && tw > 0.f && th > 0.f; y += th) {
                for (float x = tw / 2.f; x - tw / 2.f < area.w; x += tw) {
                    old::LHSprite* tile = gallerySprite("background_tile");
                    // Slightly larger than the step, so neighbours overlap and no gap shows
                    // between them.
                    tile->setScale(1.01f);
                    tile->setPosition(x, y);
                    tiles->addChild(tile);
                }
            }
        }
        content->addChild(tiles, 0);
    }
    // Called once right away so that the first pictures have their pixels without waiting for the
    // scheduled call.
    updatePicturesInView();
    every([this](float) { updatePicturesInView(); }, kPicturesInViewKey, 0.f);
}

void ImageGalleryScene::updatePicturesInView() {
    if (grid_ == nullptr) {
        return;
    }
    const eng::P2 low = grid_->toWorld(eng::P2(0.f, 0.f));
    const eng::P2 high = grid_->toWorld(eng::P2(grid_->contentSize().w, grid_->contentSize().h));
    for (const eng::Ptr<eng::GraphNode>& cell : grid_->items()) {
        // Pictures of other kinds are left as they are; only GalleryPicture can drop its pixels.
        auto* picture = dynamic_cast<GalleryPicture*>(cell->userObject());
        if (picture == nullptr) {
            continue;
        }
        // The cell's turned corners, in the world.
        float top = -1e9f;
        // Both limits start far outside any real position, so the first corner replaces them. All
        // four corners are needed because the cell is turned, and any of them may be the highest
        // or the lowest.
        float bottom = 1e9f;
        const eng::Sz size = cell->contentSize();
        for (const eng::P2& corner :
             {eng::P2(0.f, 0.f), eng::P2(size.w, 0.f), eng::P2(0.f, size.h), eng::P2(size.w, size.h)}) {
            const eng::P2 at = cell->toWorld(corner);
            top = std::max(top, at.y);
            bottom = std::min(bottom, at.y);
        }
        // Only the vertical overlap counts, and a touching edge is not enough. With a view from 0
        // to 600, a cell from 590 to 840 is in view and one from 610 to 860 is not. Asking every
        // frame is cheap, as setInView returns at once when nothing changed.
        picture->setInView(top > std::min(low.y, high.y) && bottom < std::max(low.y, high.y));
    }
}

void ImageGalleryScene::onActivateItem(GridView* /*grid*/, eng::GraphNode* item) {
    if (item == nullptr) {
        return;
    }
    // The subclass gets the picture itself and not the turned cell around it.
    if (auto* picture = dynamic_cast<eng::GraphNode*>(item->userObject())) {
        onImageSelected(picture);
    }
}
