/*
 * Keeps a tree of nodes that mirrors the host's list of shown views and draws it through the
 * renderer. draw() compares the list with the copy kept from the last rebuild and, when they
 * differ, has rebuild() make a whole new tree. rebuild() turns each view's pixel frame into world
 * units and picks a banner card, a page picture or a labelled frame for it. Decoded pictures are
 * carried from one tree to the next, so a moved view costs new nodes but no new decoding.
 */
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
#include <cmath>
#include <string>

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The picture's bytes are not compared, only its presence and pictureSerial, so a new page frame
// is noticed by its new number. A field that affects the drawing has to be compared here too, or
// its change leaves the old nodes up.
bool same(const DesktopOverlayItem& a, const DesktopOverlayItem& b) {
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.label == b.label && a.serial == b.serial && a.pictureSerial == b.pictureSerial &&
           (a.picture != nullptr) == (b.picture != nullptr);
}

}  // namespace

void HostViewPainter::draw(eng::Renderer& renderer, const std::vector<DesktopOverlayItem>& items) {
    // The sizes are compared first because std::equal takes its length from `items` alone and
    // would run past the end of a shorter items_.
    const bool changed =
        items.size() != items_.size() || !std::equal(items.begin(), items.end(), items_.begin(), same);
    if (changed) {
        rebuild(items);
    }
    if (root_) {
        renderer.drawNode(root_.get());
    }
}

// The stand-in's own house ad: a warm card with a sun and the product's call to play, and below it what the
// host knows of the banner (its placement, whether an ad has loaded).
eng::GraphNode* HostViewPainter::houseBanner(const DesktopOverlayItem& item, const eng::P2& origin,
                                             const eng::P2& corner, float sx, float sy) {
    using namespace eng;
    GraphNode* card = GraphNode::create();
    const float w = corner.x - origin.x;
    const float h = corner.y - origin.y;
    ShapeNode* shape = ShapeNode::create();
    shape->drawSolidRect(origin, corner, RGBAf(0.29f, 0.16f, 0.07f, 1.f));
    const P2 inset(4.f * sx, 4.f * sy);
    // Drawn over the dark rectangle, so a rim four pixels wide stays visible around the card.
    shape->drawSolidRect(origin + inset, corner - inset, RGBAf(0.97f, 0.65f, 0.19f, 1.f));
    shape->drawSolidRect(P2(origin.x + inset.x, origin.y + inset.y),
                         P2(corner.x - inset.x, origin.y + h * 0.3f), RGBAf(0.49f, 0.77f, 0.26f, 1.f));
    // The sun: a twelve-sided disc.
    const P2 sun(origin.x + w * 0.84f, origin.y + h * 0.84f);
    // The shorter side sets the size: a card of 320 by 50 units gets a radius of 5.
    const float radius = std::min(w, h) * 0.1f;
    std::vector<P2> disc;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 12.f;
        disc.emplace_back(sun.x + radius * std::cos(a), sun.y + radius * std::sin(a));
    }
    shape->drawPolygon(disc, RGBAf(1.f, 0.88f, 0.3f, 1.f), 2.f * sx, RGBAf(0.29f, 0.16f, 0.07f, 1.f));
    card->addChild(shape);
    // `y` is a fraction of the card's height from its bottom edge, so 0.72 lies above 0.55. A line
    // whose node cannot be made is left out.
    auto text = [&](const std::string& line, float size, float y, const RGBA8& colour) {
        if (TextNode* label =
                TextNode::create(line, kFont, size * sy, Sz(w - 12.f * sx, 0.f), HAlign::Center)) {
            label->setTextColor(colour);
            label->setAnchor(P2(0.5f, 0.5f));
            label->setPosition(P2(origin.x + w * 0.5f, origin.y + h * y));
            card->addChild(label);
        }
    };
    text("¡Juega en", 18.f, 0.72f, RGBA8(74, 42, 18, 255));
    text("Rirez Tarvelo!", 22.f, 0.55f, RGBA8(255, 255, 255, 255));
    text(item.label, 10.f, 0.15f, RGBA8(255, 255, 255, 255));
    return card;
}

void HostViewPainter::rebuild(const std::vector<DesktopOverlayItem>& items) {
    using namespace eng;
    // Copied before the early return, so an empty list is remembered too and the next empty one
    // causes no rebuild.
    items_ = items;
    root_ = nullptr;
    if (items.empty()) {
        return;
    }
    Stage* stage = Stage::instance();
    const Sz window = stage->windowSize();
    const Sz frame = stage->viewport()->frameSize();
    // A window 480 units wide on a 960 pixel frame gives 0.5; an empty frame falls back to 1
    // instead of dividing by zero.
    const float sx = frame.w > 0.f ? window.w / frame.w : 1.f;  // world units per pixel
    const float sy = frame.h > 0.f ? window.h / frame.h : 1.f;
    GraphNode* root = GraphNode::create();
    std::map<int, Picture> pictures;
    for (const DesktopOverlayItem& item : items) {
        // A view the app has not placed yet covers nothing.
        if (item.width <= 0 || item.height <= 0) {
            continue;
        }
        // Host frames count y down from the top, the world counts it up from the bottom. In a
        // frame 640 pixels high, a view at y 590 with height 50 gets its lower edge at 0.
        const P2 origin(item.x * sx, (frame.h - item.y - item.height) * sy);
        const P2 corner = origin + P2(item.width * sx, item.height * sy);
        if (item.kind == "banner") {
            root->addChild(houseBanner(item, origin, corner, sx, sy));
            continue;
        }
        if (item.picture && item.width > 0 && item.height > 0) {
            // A page on the browser engine: its latest frame, decoded once per new frame.
            Picture& picture = pictures[item.serial];
            auto old = pictures_.find(item.serial);
            if (old != pictures_.end() && old->second.serial == item.pictureSerial) {
                picture = old->second;
            } else {
                Ptr<Bitmap> bitmap(Bitmap::createFromBytes(item.picture->data(), item.picture->size()));
                // The number is kept even when decoding fails, so the same bad frame is not
                // decoded again at the next rebuild; the view then gets the labelled frame below.
                picture.serial = item.pictureSerial;
                picture.surface =
                    bitmap ? Surface::createFromBitmap(bitmap.get(), PixelFormat::RGBA8888) : nullptr;
            }
            if (picture.surface) {
                ImageNode* image = ImageNode::createFromSurface(picture.surface.get());
                image->setAnchor(P2(0.f, 0.f));
                image->setPosition(origin);
                // Stretches the picture to the view's frame whatever its own size: a view 320
                // pixels wide at sx 0.5 covers 160 units, so a 640 wide surface is scaled by 0.25.
                image->setScaleX(item.width * sx / picture.surface->size().w);
                image->setScaleY(item.height * sy / picture.surface->size().h);
                root->addChild(image);
                continue;
            }
        }
        ShapeNode* shape = ShapeNode::create();
        shape->drawSolidRect(origin, corner, RGBAf(1.f, 1.f, 1.f, 0.85f));
        // The fill is fully transparent, so this adds just the outline over the pale rectangle.
        shape->drawPolygon({origin, P2(corner.x, origin.y), corner, P2(origin.x, corner.y)},
                           RGBAf(0, 0, 0, 0), 2.f * sx, RGBAf(0.2f, 0.3f, 0.5f, 1.f));
        root->addChild(shape);
        TextNode* label = TextNode::create(item.label, kFont, 14.f * sy, Sz(item.width * sx - 8.f * sx, 0.f));
        if (label) {
            label->setTextColor(RGBA8(20, 30, 60, 255));
            label->setAnchor(P2(0.f, 1.f));
            label->setPosition(P2(origin.x + 4.f * sx, corner.y - 4.f * sy));
            root->addChild(label);
        }
    }
    root_ = root;
    // Replacing the whole map drops the pictures of views that are gone or have no picture now.
    pictures_ = std::move(pictures);
}
