#pragma once

#include <string>
#include <vector>

#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "engine/render/Surface.h"

namespace eng {
class ImageNode;
}

namespace comicscreatorv2 {

// One picture of a tip's animation and how long it shows, in seconds.
struct TutorialTipFrameInfo {
    std::string image;
    float delay;
};

// A small looping animation that follows an asset on the page (above everything, offset down and to
// the right of its centre) to show the child a gesture.
class TutorialTip : public eng::GraphNode {
public:
    static constexpr int kSpriteTag = 101;
    static constexpr float kFadeSeconds = 0.6f;

    static TutorialTip* create(const std::vector<TutorialTipFrameInfo>& frames);
    using eng::GraphNode::init;
    bool init(const std::vector<TutorialTipFrameInfo>& frames);

    void show(eng::GraphNode* node);
    void hide(bool animated);
    bool isFollowingNode(eng::GraphNode* node) const { return node != nullptr && following_.get() == node; }
    size_t frameIndex() const { return index_; }

    void tick(float dt) override;

private:
    void follow();

    std::vector<eng::Ptr<eng::Surface>> surfaces_;
    std::vector<float> delays_;
    eng::Ptr<eng::ImageNode> sprite_;
    eng::Ptr<eng::GraphNode> following_;
    size_t index_ = 0;
    float elapsed_ = 0.f;
};

class GesturesTutorialTip : public TutorialTip {
public:
    static GesturesTutorialTip* create();
    bool init() override;
};

class DoubleTapTutorialTip : public TutorialTip {
public:
    static DoubleTapTutorialTip* create();
    bool init() override;
};

// The two tips of the creator, made on first use and kept for the process.
class TutorialTipsHandler {
public:
    enum class Kind { Gestures, DoubleTap };

    static TutorialTipsHandler* getInstance();
    // Null when the tip's pictures are not in the package.
    TutorialTip* getGesturesTutorialTip();
    TutorialTip* getDoubleTapTutorialTip();
    void showTip(Kind kind, eng::GraphNode* node);
    // Hides the tip (fading) when it follows `node`, or whatever it follows when `node` is null.
    void hideTip(Kind kind, eng::GraphNode* node);
    // Both tips leave the screen at once, without animation.
    void discardAllTips();

private:
    eng::Ptr<TutorialTip> gestures_;
    eng::Ptr<TutorialTip> doubleTap_;
};

}  // namespace comicscreatorv2
