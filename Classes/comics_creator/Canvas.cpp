/*
 * Lays out a page of panels, moves assets in and out of them by touch, and turns the page into a
 * document or a picture. Assets live as children of the panels, so counting, listing and saving
 * walk those children and there is no separate list to keep in step. One listener follows a single
 * finger for selecting, double taps and drags, while a group listener handles pinching and
 * turning; both act on the selected asset. A drag lifts the asset out of its panel into the
 * running scene, keeps its state in the asset's user object, and ends by going through insertAsset
 * again.
 */
#include "comics_creator/Canvas.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

#include "comics_creator/Asset.h"
#include "comics_creator/AssetCategoriesManager.h"
#include "comics_creator/AssetCategory.h"
#include "comics_creator/AssetTouchMoveInfo.h"
#include "comics_creator/CanvasDelegate.h"
#include "comics_creator/Constants.h"
#include "comics_creator/Frame.h"
#include "comics_creator/TutorialTip.h"
#include "engine/Clock.h"
#include "engine/InputRouter.h"
#include "engine/Log.h"
#include "engine/Pointer.h"
#include "engine/PointerGroupListener.h"
#include "engine/PointerListener.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/render/Bitmap.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/ShapeNode.h"

namespace comicscreatorv2 {

namespace {

const eng::RGBAf kWhite{1.f, 1.f, 1.f, 1.f};
const eng::RGBAf kGrey{0.65f, 0.65f, 0.65f, 1.f};
const eng::RGBAf kCream{247.f / 255.f, 242.f / 255.f, 212.f / 255.f, 1.f};

float distance(const eng::P2& a, const eng::P2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

Canvas* Canvas::create() {
    return eng::make<Canvas>();
}

Canvas::~Canvas() = default;

bool Canvas::init() {
    if (!eng::GraphNode::init()) {
        return false;
    }
    setContentSize(eng::Sz(kDefaultWidth, kDefaultHeight));
    touchListener_ = eng::PointerListener::create();
    // Both listeners need the same finger, this one for taps and drags and the other for pinches,
    // so neither may keep it to itself.
    touchListener_->setSwallow(false);
    touchListener_->bind(this, &Canvas::onTouchBegan, &Canvas::onTouchMoved, &Canvas::onTouchEnded,
                         &Canvas::onTouchEnded);
    touchesListener_ = eng::PointerGroupListener::create();
    touchesListener_->began = [this](const std::vector<eng::Pointer*>& t, eng::PointerEvent* e) {
        onTouchesBegan(t, e);
    };
    touchesListener_->moved = [this](const std::vector<eng::Pointer*>& t, eng::PointerEvent* e) {
        onTouchesMoved(t, e);
    };
    touchesListener_->ended = [this](const std::vector<eng::Pointer*>& t, eng::PointerEvent* e) {
        onTouchesEnded(t, e);
    };
    // A cancelled finger has to leave fingers_ just as a lifted one does, or it would still count
    // towards a pinch.
    touchesListener_->cancelled = touchesListener_->ended;
    return true;
}

// A height of 600 gives a page of 800 by 600. Panels are laid out from the size in force when
// startNewComic runs and are not moved here, so the height has to be set first.
void Canvas::setAvailableHeight(float h) {
    setContentSize(eng::Sz(h * kDefaultWidth / kDefaultHeight, h));
}

void Canvas::onEnter() {
    eng::GraphNode::onEnter();
    eng::InputRouter* input = eng::Stage::instance()->input();
    input->attach(touchListener_.get(), this);
    input->attach(touchesListener_.get(), this);
    // Applies the stored switch to the listeners, so a choice made while the page was off screen
    // holds once it is shown.
    enableTouch(touchEnabled_);
}

void Canvas::onExit() {
    eng::InputRouter* input = eng::Stage::instance()->input();
    input->detach(touchListener_.get());
    input->detach(touchesListener_.get());
    // Once detached, the listeners no longer report lifts, so fingers still listed here would
    // never be taken out.
    fingers_.clear();
    eng::GraphNode::onExit();
}

void Canvas::enableTouch(bool on) {
    touchEnabled_ = on;
    if (!on) {
        fingers_.clear();
    }
    touchListener_->setEnabled(on);
    touchesListener_->setEnabled(on);
}

void Canvas::startNewComic(const ComicFormat& format) {
    // selected_ is a plain pointer that keeps nothing alive, so it is cleared before the panels
    // and their assets go.
    unselect();
    removeAllChildren();
    frames_.clear();
    const float W = contentSize().w;
    const float H = contentSize().h;
    // The border is 14 units on a page of the default size and shrinks or grows with it. Panel
    // boxes are fractions of the page inside a margin of half a border: on a 1024 by 768 page, a
    // panel covering everything starts at (7, 7) and measures 1010 by 754.
    const float b = std::min(W / kDefaultWidth * 14.f, H / kDefaultHeight * 14.f);
    eng::GraphNode* outline = eng::GraphNode::create();
    for (const eng::Box& r : format.panels) {
        const eng::P2 origin(b / 2.f + (W - b) * r.origin.x, b / 2.f + (H - b) * r.origin.y);
        const eng::Sz size((W - b) * r.size.w, (H - b) * r.size.h);
        eng::ShapeNode* paper = eng::ShapeNode::create();
        paper->drawSolidRect(origin, eng::P2(origin.x + size.w, origin.y + size.h), kWhite);
        addChild(paper);
        Frame* frame = Frame::create(size);
        frame->setPosition(origin);
        addChild(frame);
        frames_.emplace_back(frame);
        addFrameOutline(outline, origin, size, b);
    }
    eng::ShapeNode* edge = eng::ShapeNode::create();
    edge->drawLine(eng::P2(0.f, 0.f), eng::P2(W, 0.f), kGrey);
    edge->drawLine(eng::P2(W, 0.f), eng::P2(W, H), kGrey);
    edge->drawLine(eng::P2(W, H), eng::P2(0.f, H), kGrey);
    edge->drawLine(eng::P2(0.f, H), eng::P2(0.f, 0.f), kGrey);
    outline->addChild(edge);
    // The outlines of all the panels share one node, added after the panels so that the borders
    // lie over their edges.
    addChild(outline);
    format_ = format;
}

void Canvas::addFrameOutline(eng::GraphNode* outline, const eng::P2& origin, const eng::Sz& size,
                             float border) {
    // Each band is centred on a panel edge, reaching half a border to either side, and its grey
    // line runs along the band's inner side. With a border of 14 and a panel at (7, 7), the bottom
    // band covers y from 0 to 14 and its line lies at y = 14.
    const float half = border / 2.f;
    const eng::P2 A = origin;
    const eng::P2 B(origin.x + size.w, origin.y);
    const eng::P2 C(origin.x + size.w, origin.y + size.h);
    const eng::P2 D(origin.x, origin.y + size.h);
    eng::ShapeNode* lines = eng::ShapeNode::create();
    lines->drawLine(eng::P2(A.x - half, A.y + half), eng::P2(B.x + half, B.y + half), kGrey);
    lines->drawLine(eng::P2(B.x - half, B.y - half), eng::P2(C.x - half, C.y + half), kGrey);
    lines->drawLine(eng::P2(D.x - half, D.y - half), eng::P2(C.x + half, C.y - half), kGrey);
    lines->drawLine(eng::P2(A.x + half, A.y - half), eng::P2(D.x + half, D.y + half), kGrey);
    eng::ShapeNode* bands = eng::ShapeNode::create();
    bands->drawSolidRect(eng::P2(A.x - half, A.y - half), eng::P2(B.x + half, B.y + half), kCream);
    bands->drawSolidRect(eng::P2(B.x - half, B.y - half), eng::P2(C.x + half, C.y + half), kCream);
    bands->drawSolidRect(eng::P2(D.x - half, D.y - half), eng::P2(C.x + half, C.y + half), kCream);
    bands->drawSolidRect(eng::P2(A.x - half, A.y - half), eng::P2(D.x + half, D.y + half), kCream);
    outline->addChild(lines);
    outline->addChild(bands);
}

size_t Canvas::assetCount() const {
    size_t n = 0;
    for (const auto& f : frames_) {
        for (eng::GraphNode* child : f->children()) {
            auto* a = dynamic_cast<Asset*>(child);
            // An asset still playing its removal is a child of the panel but no longer counts
            // towards the page's limit.
            if (a != nullptr && !a->isVanishing()) {
                ++n;
            }
        }
    }
    return n;
}

bool Canvas::insertAsset(Asset* asset) {
    return insertAsset(asset, true);
}

bool Canvas::insertAsset(Asset* asset, bool select) {
    if (asset == nullptr) {
        return false;
    }
    // The asset may have no parent at this point, so this reference keeps it alive until a panel
    // or the caller holds it.
    eng::Ptr<Asset> keep(asset);
    // An asset being dropped has already left its panel and is not counted, so moving one about a
    // full page still works.
    if (assetCount() >= static_cast<size_t>(Constants::kMaxAssetsInCanvas)) {
        if (delegate_ != nullptr) {
            delegate_->onCanvasCantInsertAsset(this, asset);
        }
        return false;
    }
    bool placed = false;
    // Panels are tried in layout order and the first to accept the asset ends the search, so it
    // never lands in two.
    for (const auto& f : frames_) {
        if (asset->insert(f.get())) {
            placed = true;
            break;
        }
    }
    if (!placed) {
        return false;
    }
    asset->onInsert();
    if (select) {
        selectAsset(asset);
    }
    return true;
}

bool Canvas::removeAsset(Asset* asset) {
    if (asset == nullptr) {
        return false;
    }
    Frame* holder = asset->frame();
    // An asset whose frame is not one of this page's panels is refused and left untouched.
    if (holder == nullptr || std::none_of(frames_.begin(), frames_.end(),
                                          [holder](const eng::Ptr<Frame>& f) { return f.get() == holder; })) {
        return false;
    }
    // Taking the asset out of its panel may drop the last reference to it, yet onUnselect still
    // has to run on it afterwards.
    eng::Ptr<Asset> keep(asset);
    asset->onBeforeRemove();
    holder->removeChild(asset, false);
    if (selected_ == asset) {
        selected_ = nullptr;
    }
    asset->onUnselect();
    return true;
}

std::vector<eng::Ptr<Asset>> Canvas::getAllAssets() const {
    std::vector<eng::Ptr<Asset>> out;
    for (const auto& f : frames_) {
        for (eng::GraphNode* child : f->children()) {
            auto* a = dynamic_cast<Asset*>(child);
            if (a != nullptr && !a->isVanishing()) {
                out.emplace_back(a);
            }
        }
    }
    return out;
}

// The page does not own the selection, so whoever takes an asset away must clear it here or in
// removeAsset. Choosing the same asset again returns early, so its hooks do not run twice; null
// clears the selection.
void Canvas::selectAsset(Asset* asset) {
    if (selected_ == asset) {
        return;
    }
    if (selected_ != nullptr) {
        selected_->onUnselect();
    }
    selected_ = asset;
    if (selected_ != nullptr) {
        selected_->onSelect();
    }
}

void Canvas::unselect() {
    selectAsset(nullptr);
}

eng::Box Canvas::worldBox() const {
    const eng::P2 a = toWorld(eng::P2(0.f, 0.f));
    const eng::P2 b = toWorld(eng::P2(contentSize().w, contentSize().h));
    // Taking the smaller coordinate and the absolute difference keeps the box's size positive even
    // when the page is mirrored.
    return eng::Box(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool Canvas::onTouchBegan(eng::Pointer* touch, eng::PointerEvent* /*event*/) {
    // One finger at a time selects and drags: a second one is turned away here until onTouchEnded
    // clears the flag, and reaches the page through the group handlers instead.
    if (touchInProgress_ || touch == nullptr) {
        return false;
    }
    if (!worldBox().contains(touch->location())) {
        unselect();
        return false;
    }
    touchInProgress_ = true;
    for (const auto& f : frames_) {
        Asset* hit = f->selectedAsset(touch);
        if (hit == nullptr) {
            continue;
        }
        const double now = eng::Clock::seconds();
        if (hit == selected_) {
            // Times are taken when the finger goes down. A press at 1.00 s selects the asset and
            // another at 1.15 s is a double tap, being 0.15 s later; at 1.25 s it would be a plain
            // press. The starting value of -1 means that nothing has been pressed yet.
            if (lastTapTime_ >= 0.0 && now - lastTapTime_ < kDoubleTapSeconds) {
                // The asset's handler may take it off the page, so it is held until the call
                // returns.
                eng::Ptr<Asset> keep(hit);
                hit->onDoubleTap();
            }
        } else {
            selectAsset(hit);
        }
        lastTapTime_ = now;
        return true;
    }
    // A press on the page that hits no asset clears the selection but is still claimed, so
    // touchInProgress_ stays set until it ends.
    unselect();
    return true;
}

void Canvas::onTouchMoved(eng::Pointer* touch, eng::PointerEvent* /*event*/) {
    Asset* asset = selected_;
    if (asset == nullptr || touch == nullptr ||
        distance(touch->location(), touch->start()) <= kDragThreshold) {
        return;
    }
    // The user object doubles as the drag flag: once it is there, the asset has left its panel and
    // just follows the finger.
    if (auto* info = dynamic_cast<AssetTouchMoveInfo*>(asset->userObject())) {
        asset->setPosition(touch->location() + info->offset());
        return;
    }
    eng::SceneRoot* scene = eng::Stage::instance()->running();
    if (scene == nullptr || asset->parent() == nullptr) {
        return;
    }
    eng::Ptr<Asset> keep(asset);
    if (delegate_ != nullptr) {
        delegate_->onCanvasAssetMoveBegin(this, asset);
    }
    // The world position has to be read while the asset still has its parent. Keeping the offset
    // stops the asset from jumping to the finger: with the asset at (300, 200) and the finger at
    // (290, 210) the offset is (10, -10), so a finger at (400, 300) puts it at (410, 290).
    const eng::P2 world = asset->parent()->toWorld(asset->position());
    const eng::P2 offset = world - touch->location();
    asset->removeFromParent(false);
    asset->setPosition(scene->fromWorld(world));
    scene->addChild(asset, 100);
    asset->setUserObject(AssetTouchMoveInfo::create(touch, world, offset));
    asset->onAssetDropBegin(touch, true);
}

void Canvas::onTouchEnded(eng::Pointer* touch, eng::PointerEvent* /*event*/) {
    Asset* asset = selected_;
    auto* info = asset != nullptr ? dynamic_cast<AssetTouchMoveInfo*>(asset->userObject()) : nullptr;
    if (info != nullptr) {
        eng::Ptr<Asset> keep(asset);
        // Clearing the user object below releases the drag record, but its start point is still
        // needed if no panel takes the asset.
        eng::Ptr<AssetTouchMoveInfo> drag(info);
        asset->onAssetDropEnd(touch, true);
        // Back to world coordinates, which is what insert expects of an asset in no parent.
        const eng::P2 world =
            asset->parent() != nullptr ? asset->parent()->toWorld(asset->position()) : asset->position();
        if (asset->parent() != nullptr) {
            asset->removeFromParent(false);
        }
        asset->setPosition(world);
        asset->setUserObject(nullptr);
        if (insertAsset(asset)) {
            if (delegate_ != nullptr) {
                delegate_->onCanvasAssetMoveEnd(this, asset);
            }
        } else {
            // A refused drop puts the asset back where the drag began, in world coordinates like
            // any other insertion.
            asset->setPosition(drag->start());
            insertAsset(asset);
        }
    }
    touchInProgress_ = false;
}

// Zero stands for no earlier reading. The next move then only records its distance and angle, so a
// finger arriving or leaving does not make the asset jump in size or turn.
void Canvas::resetPinch() {
    lastPinchDistance_ = 0.f;
    lastPinchAngle_ = 0.f;
}

void Canvas::onTouchesBegan(const std::vector<eng::Pointer*>& touches, eng::PointerEvent* /*event*/) {
    for (eng::Pointer* t : touches) {
        if (std::none_of(fingers_.begin(), fingers_.end(),
                         [t](const eng::Ptr<eng::Pointer>& f) { return f.get() == t; })) {
            fingers_.emplace_back(t);
        }
    }
    resetPinch();
}

void Canvas::onTouchesEnded(const std::vector<eng::Pointer*>& touches, eng::PointerEvent* /*event*/) {
    for (eng::Pointer* t : touches) {
        fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                      [t](const eng::Ptr<eng::Pointer>& f) { return f.get() == t; }),
                       fingers_.end());
    }
    resetPinch();
}

void Canvas::onTouchesMoved(const std::vector<eng::Pointer*>& /*touches*/, eng::PointerEvent* /*event*/) {
    Asset* asset = selected_;
    if (asset == nullptr || !asset->supportsGesture() || fingers_.size() < 2) {
        return;
    }
    eng::Pointer* t0 = fingers_[0].get();
    eng::Pointer* t1 = fingers_[1].get();
    const float d = distance(t0->location(), t1->location());
    if (lastPinchDistance_ != 0.f) {
        // Scale grows by the change in distance, not by its ratio: fingers going from 200 to 220
        // apart add 0.2, taking a scale of 1 to 1.2.
        asset->setScale(asset->scale() + (d - lastPinchDistance_) * 0.01f);
    }
    lastPinchDistance_ = d;
    const float a = static_cast<float>(
        std::atan2(t0->location().y - t1->location().y, t0->location().x - t1->location().x) * 180.0 / kPi);
    if (lastPinchAngle_ != 0.f) {
        // A turn from 30 to 40 degrees lowers the rotation by 10. Crossing from 179 to -179 adds
        // 358, which looks the same as lowering it by 2.
        asset->setRotation(asset->rotation() - (a - lastPinchAngle_));
    }
    lastPinchAngle_ = a;
    if (auto* info = dynamic_cast<AssetTouchMoveInfo*>(asset->userObject())) {
        // Half the vector between the fingers, negated when the first one drags, leads from the
        // dragging finger to their midpoint. With fingers at (100, 100) and (300, 100) and the
        // first dragging, the offset is (100, 0) and the asset goes to (200, 100). Storing it lets
        // a one-finger drag carry on from there.
        eng::P2 offset((t0->location().x - t1->location().x) / 2.f,
                       (t0->location().y - t1->location().y) / 2.f);
        eng::Pointer* dragging = info->touch();
        if (dragging == t0) {
            offset = eng::P2(-offset.x, -offset.y);
        }
        info->setOffset(offset);
        if (dragging != nullptr) {
            asset->setPosition(dragging->location() + offset);
        }
    }
    asset->onGesture();
}

float Canvas::previewScale() const {
    const eng::Sz s = contentSize();
    if (s.w <= 0.f || s.h <= 0.f) {
        return 0.5f;
    }
    // An 800 by 600 page gets 500 / 800 = 0.625. A 1024 by 768 page would get 0.488 and is raised
    // to 0.5, so its preview is 512 wide.
    return std::max(
        0.5f, std::min(Constants::kComicPreviewMaxWidth / s.w, Constants::kComicPreviewMaxHeight / s.h));
}

eng::Bitmap* Canvas::getImage(float sx, float sy) {
    // Tips and the selection are cleared first so that their marks do not end up in the picture.
    TutorialTipsHandler::getInstance()->discardAllTips();
    unselect();
    eng::Viewport* view = eng::Stage::instance()->viewport();
    const float contentScale = view->contentScale();
    // With a content scale of 1 the target's size is in plain pixels whatever the screen's
    // density; the old value is put back at the end.
    view->setContentScale(1.f);
    const eng::P2 position = this->position();
    const eng::P2 anchor = this->anchor();
    const float scaleX = this->scaleX();
    const float scaleY = this->scaleY();
    eng::Bitmap* image = nullptr;
    eng::Ptr<eng::OffscreenTarget> target(
        eng::OffscreenTarget::create(std::round(contentSize().w * sx), std::round(contentSize().h * sy)));
    if (target && target->beginWithClear(eng::RGBAf{1.f, 1.f, 1.f, 1.f})) {
        setPosition(eng::P2(0.f, 0.f));
        setAnchor(eng::P2(0.f, 0.f));
        setScale(sx, sy);
        target->draw(this);
        target->end();
        image = target->toBitmap();
    }
    // The page itself was moved and scaled to be drawn, so its placement is restored whether or
    // not the drawing worked.
    setPosition(position);
    setAnchor(anchor);
    setScale(scaleX, scaleY);
    view->setContentScale(contentScale);
    return image;
}

ComicDocument Canvas::buildDocument() const {
    ComicDocument doc;
    doc.format = format_;
    doc.canvasSize = contentSize();
    for (const auto& f : frames_) {
        for (eng::GraphNode* child : f->children()) {
            auto* a = dynamic_cast<Asset*>(child);
            // An asset without a category is left out, because reopening finds the category by its
            // tag in order to create the asset.
            if (a == nullptr || a->isVanishing() || a->category() == nullptr) {
                continue;
            }
            ComicDocumentAsset e;
            // Frames are unscaled children of the page: canvas space is the frame's origin plus the
            // asset's position, with no matrix to blur the stored numbers.
            const eng::P2 p = f->position() + a->position();
            e.x = p.x;
            e.y = p.y;
            e.scale = a->scale();
            e.flip = a->isFlipX();
            e.rotation = a->rotation();
            e.z = a->z();
            e.image = a->imagePath();
            e.category = a->category()->getTag();
            e.extra = a->buildExtraData();
            doc.assets.push_back(std::move(e));
        }
    }
    return doc;
}

std::string Canvas::buildJson() const {
    return buildDocument().write();
}

bool Canvas::restoreFromJson(const std::string& text) {
    ComicDocument doc;
    std::string why;
    // Reading comes before any change to the page, since restoreFromDocument begins by wiping it.
    if (!ComicDocument::read(text, doc, &why)) {
        eng::logf("comic document not opened: %s", why.c_str());
        return false;
    }
    return restoreFromDocument(doc);
}

bool Canvas::restoreFromDocument(const ComicDocument& doc) {
    startNewComic(doc.format);
    // Positions scale with the page: saved on 1024 by 768 and opened on 512 by 384, both ratios
    // are 0.5 and (400, 300) becomes (200, 150). An asset's scale takes the smaller ratio, which
    // keeps its proportions.
    const float rx = contentSize().w / doc.canvasSize.w;
    const float ry = contentSize().h / doc.canvasSize.h;
    AssetCategoriesManager* categories = AssetCategoriesManager::getInstance();
    for (const ComicDocumentAsset& e : doc.assets) {
        AssetCategory* category = categories->categoryForTag(e.category);
        // An entry with an unknown category, or one whose asset cannot be created, is skipped and
        // the rest still load.
        if (category == nullptr) {
            continue;
        }
        eng::Ptr<Asset> asset(category->createAsset(e.image));
        if (!asset) {
            continue;
        }
        const eng::P2 at(e.x * rx, e.y * ry);
        asset->setScale(e.scale * std::min(rx, ry));
        if (e.flip) {
            asset->flip();
        }
        asset->setRotation(e.rotation);
        asset->restoreWithExtraData(e.extra);
        // The panel that takes the asset's centre, found in canvas space as insert() finds it in world
        // space; an asset that no panel takes is dropped.
        for (const auto& f : frames_) {
            if (eng::Box(f->position(), f->contentSize()).contains(at)) {
                // Placing directly bypasses insertAsset, so restoring neither checks the asset
                // limit nor selects anything. It comes after scale, flip and rotation, which a
                // background ignores, as it is fitted to its panel.
                asset->placeAt(f.get(), at - f->position());
                break;
            }
        }
    }
    return true;
}

}  // namespace comicscreatorv2
