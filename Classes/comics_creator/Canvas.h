#pragma once

#include <string>
#include <vector>

#include "comics_creator/ComicDocument.h"
#include "comics_creator/ComicFormat.h"
#include "engine/GraphNode.h"
#include "engine/Pointer.h"
#include "engine/Ptr.h"

namespace eng {
class Bitmap;
class Pointer;
class PointerEvent;
class PointerGroupListener;
class PointerListener;
class ShapeNode;
}  // namespace eng

namespace comicscreatorv2 {

class Asset;
class CanvasDelegate;
class Frame;

// The page: panels laid out from a format, the assets in them, the touches that select, drag, pinch
// and turn them, the comic document and the page's picture. Listens to touches while on screen.
class Canvas : public eng::GraphNode {
public:
    static constexpr float kDefaultWidth = 1024.f;
    static constexpr float kDefaultHeight = 768.f;
    // A finger moving this far or less from where it went down never drags.
    static constexpr float kDragThreshold = 10.f;
    static constexpr double kDoubleTapSeconds = 0.2;

    static Canvas* create();
    bool init() override;
    ~Canvas() override;

    void setDelegate(CanvasDelegate* delegate) { delegate_ = delegate; }
    // The page keeps its 4:3 proportion: (h × 1024 / 768, h).
    void setAvailableHeight(float h);

    void startNewComic(const ComicFormat& format);
    const ComicFormat& format() const { return format_; }
    const std::vector<eng::Ptr<Frame>>& frames() const { return frames_; }

    // Fails, telling the delegate, when the page holds 50 assets; fails when no panel takes the
    // asset's centre.
    bool insertAsset(Asset* asset);
    bool insertAsset(Asset* asset, bool select);
    bool removeAsset(Asset* asset);
    // Frame order, then each panel's drawing order.
    std::vector<eng::Ptr<Asset>> getAllAssets() const;
    size_t assetCount() const;
    Asset* getSelectedAsset() const { return selected_; }
    void selectAsset(Asset* asset);
    void unselect();
    void enableTouch(bool on);
    bool touchEnabled() const { return touchEnabled_; }

    // The page drawn at (sx, sy) on white, rows top-down (autoreleased); null when it cannot be drawn.
    eng::Bitmap* getImage(float sx, float sy);
    // The scale of the stored preview: fits the page into 500 × 500, but never below half size.
    float previewScale() const;

    ComicDocument buildDocument() const;
    std::string buildJson() const;
    // False, leaving the page as it was, for a document that cannot be read (ComicDocument::read).
    bool restoreFromJson(const std::string& text);
    bool restoreFromDocument(const ComicDocument& document);

    void onEnter() override;
    void onExit() override;

    // The touch handlers, public for the screen's catalogue drags and for tests.
    bool onTouchBegan(eng::Pointer* touch, eng::PointerEvent* event);
    void onTouchMoved(eng::Pointer* touch, eng::PointerEvent* event);
    void onTouchEnded(eng::Pointer* touch, eng::PointerEvent* event);
    void onTouchesBegan(const std::vector<eng::Pointer*>& touches, eng::PointerEvent* event);
    void onTouchesMoved(const std::vector<eng::Pointer*>& touches, eng::PointerEvent* event);
    void onTouchesEnded(const std::vector<eng::Pointer*>& touches, eng::PointerEvent* event);

private:
    eng::Box worldBox() const;
    void addFrameOutline(eng::GraphNode* outline, const eng::P2& origin, const eng::Sz& size, float border);
    void resetPinch();

    ComicFormat format_;
    std::vector<eng::Ptr<Frame>> frames_;
    Asset* selected_ = nullptr;
    CanvasDelegate* delegate_ = nullptr;
    bool touchInProgress_ = false;
    float lastPinchDistance_ = 0.f;
    float lastPinchAngle_ = 0.f;
    double lastTapTime_ = -1.0;
    bool touchEnabled_ = true;
    // The fingers down on the page, in order of arrival: a platform may report each finger's move
    // on its own, so a pinch reads both fingers from here rather than from one report.
    std::vector<eng::Ptr<eng::Pointer>> fingers_;
    eng::Ptr<eng::PointerListener> touchListener_;
    eng::Ptr<eng::PointerGroupListener> touchesListener_;
};

}  // namespace comicscreatorv2
