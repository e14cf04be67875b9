/*
 * Lays out a page drawing for each comic format and turns a press and release on one of them into
 * a call on the delegate. init builds the items, hangs the format on each as its user object and
 * sets up the touch handlers; onEnter and onExit attach and detach them. pressed_ links the start
 * of a touch to its end.
 */
#include "comics_creator/FormatsLayer.h"

#include <cmath>

#include "comics_creator/ComicFormat.h"
#include "comics_creator/FormatContainer.h"
#include "comics_creator/FormatsLayerDelegate.h"
#include "engine/InputRouter.h"
#include "engine/Pointer.h"
#include "engine/PointerListener.h"
#include "engine/Stage.h"
#include "engine/render/ShapeNode.h"

namespace comicscreatorv2 {

namespace {

const eng::RGBAf kDark{0.2f, 0.2f, 0.2f, 1.f};
const eng::RGBAf kWhite{1.f, 1.f, 1.f, 1.f};

void frameRect(eng::ShapeNode* node, float x, float y, float w, float h, const eng::RGBAf& border,
               float width) {
    node->drawPolygon({eng::P2(x, y), eng::P2(x + w, y), eng::P2(x + w, y + h), eng::P2(x, y + h)}, kDark,
                      width, border);
}

}  // namespace

FormatsLayer* FormatsLayer::create(FormatsLayerDelegate* delegate) {
    return eng::make<FormatsLayer>(delegate);
}

bool FormatsLayer::init(FormatsLayerDelegate* delegate) {
    if (!eng::Plane::init()) {
        return false;
    }
    delegate_ = delegate;
    const eng::Sz size = contentSize();
    eng::GraphNode* holder = eng::GraphNode::create();
    // The holder is 4 to 3 and 150 lower than the layer: a layer 768 high gives 824 by 618.
    const float hh = size.h - 150.f;
    holder->setContentSize(eng::Sz(hh * 4.f / 3.f, hh));
    holder->setAnchor(eng::P2(0.5f, 0.5f));
    holder->setPosition(size.w * 0.5f, size.h * 0.5f);
    addChild(holder);

    const auto& formats = ComicFormat::all();
    const int n = static_cast<int>(formats.size());
    // Rounds up, so seven formats take three rows. The 40 taken from the width below is the shift
    // of the odd rows and the 120 is two gaps of 60, which leaves about 221 per page in a holder
    // 824 wide.
    const int rows = (n + 2) / 3;
    const float w = (holder->contentSize().w - 40.f - 120.f) / 3.f;
    const float h = (holder->contentSize().h - (rows - 1) * 50.f) / rows;
    for (int i = 0; i < n; ++i) {
        const int r = i / 3;
        const int c = i % 3;
        const float x = (r % 2 == 1 ? 40.f : 0.f) + c * (w + 60.f);
        const float y = holder->contentSize().h - r * (h + 50.f);
        eng::GraphNode* item = eng::GraphNode::create();
        // The item is 20 larger than its drawing both ways, so touches up to 10 outside the page
        // still count.
        item->setContentSize(eng::Sz(w + 20.f, h + 20.f));
        item->setAnchor(eng::P2(0.5f, 0.5f));
        item->setPosition(x + item->contentSize().w / 2.f, y - item->contentSize().h / 2.f);
        eng::ShapeNode* drawing = eng::ShapeNode::create();
        drawing->setContentSize(eng::Sz(w, h));
        drawing->setAnchor(eng::P2(0.5f, 0.5f));
        drawing->setPosition(item->contentSize().w / 2.f, item->contentSize().h / 2.f);
        frameRect(drawing, 0.f, 0.f, w, h, kDark, 6.f);
        frameRect(drawing, 0.f, 0.f, w, h, kWhite, 4.f);
        for (const eng::Box& p : formats[static_cast<size_t>(i)].panels) {
            frameRect(drawing, p.origin.x * w, p.origin.y * h, p.size.w * w, p.size.h * h, kWhite, 4.f);
        }
        item->addChild(drawing);
        item->setUserObject(FormatContainer::create(formats[static_cast<size_t>(i)]));
        holder->addChild(item);
        items_.emplace_back(item);
    }

    listener_ = eng::PointerListener::create();
    listener_->setSwallow(true);
    listener_->began = [this](eng::Pointer* touch, eng::PointerEvent*) {
        pressed_ = itemAt(touch->location());
        if (pressed_ != nullptr) {
            pressed_->setScale(0.9f);
        }
        // Claims touches between the items too, so that they don't reach what lies below.
        return true;
    };
    listener_->moved = [](eng::Pointer*, eng::PointerEvent*) {};
    listener_->ended = [this](eng::Pointer* touch, eng::PointerEvent*) {
        eng::GraphNode* item = pressed_;
        pressed_ = nullptr;
        if (item == nullptr) {
            return;
        }
        // Full size comes back before itemAt looks, since that works in the item's own scaled
        // space: at 0.9 a finger lifted at the outer edge where it went down would miss.
        item->setScale(1.f);
        if (itemAt(touch->location()) == item && delegate_ != nullptr) {
            // The delegate may take the layer down in this call. keep holds the layer, and the
            // format is copied because the original belongs to an item of the layer.
            eng::Ptr<FormatsLayer> keep(this);
            ComicFormat format = static_cast<FormatContainer*>(item->userObject())->format();
            delegate_->onFormatsLayerSelectedFormat(this, format);
        }
    };
    listener_->cancelled = [this](eng::Pointer*, eng::PointerEvent*) {
        if (pressed_ != nullptr) {
            pressed_->setScale(1.f);
        }
        pressed_ = nullptr;
    };
    return true;
}

eng::GraphNode* FormatsLayer::itemAt(const eng::P2& world) const {
    for (const auto& item : items_) {
        const eng::P2 local = item->fromWorld(world);
        if (eng::Box(0.f, 0.f, item->contentSize().w, item->contentSize().h).contains(local)) {
            return item.get();
        }
    }
    return nullptr;
}

void FormatsLayer::onEnter() {
    eng::Plane::onEnter();
    eng::Stage::instance()->input()->attach(listener_.get(), this);
}

void FormatsLayer::onExit() {
    eng::Stage::instance()->input()->detach(listener_.get());
    eng::Plane::onExit();
}

}  // namespace comicscreatorv2
