#include "tarvelo/HostViewPainter.h"

#include "engine/GraphNode.h"
#include "engine/Stage.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ImageNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeNode.h"
#include "engine/render/Surface.h"
#include "engine/render/TextNode.h"

#include <algorithm>

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

bool same(const DesktopOverlayItem& a, const DesktopOverlayItem& b) {
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.label == b.label && a.serial == b.serial && a.pictureSerial == b.pictureSerial &&
           (a.picture != nullptr) == (b.picture != nullptr);
}

}  // namespace

void HostViewPainter::draw(eng::Renderer& renderer, const std::vector<DesktopOverlayItem>& items) {
    const bool changed =
        items.size() != items_.size() || !std::equal(items.begin(), items.end(), items_.begin(), same);
    if (changed) {
        rebuild(items);
    }
    if (root_) {
        renderer.drawNode(root_.get());
    }
}

void HostViewPainter::rebuild(const std::vector<DesktopOverlayItem>& items) {
    using namespace eng;
    items_ = items;
    root_ = nullptr;
    if (items.empty()) {
        return;
    }
    Stage* stage = Stage::instance();
    const Sz window = stage->windowSize();
    const Sz frame = stage->viewport()->frameSize();
    const float sx = frame.w > 0.f ? window.w / frame.w : 1.f;  // world units per pixel
    const float sy = frame.h > 0.f ? window.h / frame.h : 1.f;
    GraphNode* root = GraphNode::create();
    std::map<int, Picture> pictures;
    for (const DesktopOverlayItem& item : items) {
        const P2 origin(item.x * sx, (frame.h - item.y - item.height) * sy);
        const P2 corner = origin + P2(item.width * sx, item.height * sy);
        if (item.picture && item.width > 0 && item.height > 0) {
            // A page on the browser engine: its latest frame, decoded once per new frame.
            Picture& picture = pictures[item.serial];
            auto old = pictures_.find(item.serial);
            if (old != pictures_.end() && old->second.serial == item.pictureSerial) {
                picture = old->second;
            } else {
                Ptr<Bitmap> bitmap(Bitmap::createFromBytes(item.picture->data(), item.picture->size()));
                picture.serial = item.pictureSerial;
                picture.surface =
                    bitmap ? Surface::createFromBitmap(bitmap.get(), PixelFormat::RGBA8888) : nullptr;
            }
            if (picture.surface) {
                ImageNode* image = ImageNode::createFromSurface(picture.surface.get());
                image->setAnchor(P2(0.f, 0.f));
                image->setPosition(origin);
                image->setScaleX(item.width * sx / picture.surface->size().w);
                image->setScaleY(item.height * sy / picture.surface->size().h);
                root->addChild(image);
                continue;
            }
        }
        ShapeNode* shape = ShapeNode::create();
        const bool banner = item.kind == "banner";
        const RGBAf fill = banner ? RGBAf(0.25f, 0.25f, 0.3f, 0.9f) : RGBAf(1.f, 1.f, 1.f, 0.85f);
        const RGBAf edge = banner ? RGBAf(1.f, 0.8f, 0.2f, 1.f) : RGBAf(0.2f, 0.3f, 0.5f, 1.f);
        shape->drawSolidRect(origin, corner, fill);
        shape->drawPolygon({origin, P2(corner.x, origin.y), corner, P2(origin.x, corner.y)},
                           RGBAf(0, 0, 0, 0), 2.f * sx, edge);
        root->addChild(shape);
        TextNode* label = TextNode::create(item.label, kFont, 14.f * sy, Sz(item.width * sx - 8.f * sx, 0.f));
        if (label) {
            label->setTextColor(banner ? RGBA8(255, 255, 255, 255) : RGBA8(20, 30, 60, 255));
            label->setAnchor(P2(0.f, 1.f));
            label->setPosition(P2(origin.x + 4.f * sx, corner.y - 4.f * sy));
            root->addChild(label);
        }
    }
    root_ = root;
    pictures_ = std::move(pictures);
}
