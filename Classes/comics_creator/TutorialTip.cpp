/*
 * Plays short looping picture tips over the running scene, beside the node they explain.
 * TutorialTip loads its frames once in init; show puts it on the scene and starts the ticks, each
 * of which follows the node and advances the frames, and hide lets go of the node and takes the
 * tip off. The two subclasses only supply frames. TutorialTipsHandler creates one tip of each kind
 * on demand and reuses it, so show has to undo whatever the last hide left behind.
 */
#include "comics_creator/TutorialTip.h"

#include <climits>
#include <vector>

#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/InstantMotions.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/render/ImageNode.h"

namespace comicscreatorv2 {

TutorialTip* TutorialTip::create(const std::vector<TutorialTipFrameInfo>& frames) {
    return eng::make<TutorialTip>(frames);
}

bool TutorialTip::init(const std::vector<TutorialTipFrameInfo>& frames) {
    // An empty list fails here, because surfaces_[0] and the frame loop need at least one frame.
    if (!eng::GraphNode::init() || frames.empty()) {
        return false;
    }
    for (const TutorialTipFrameInfo& f : frames) {
        eng::ImageNode* picture = eng::ImageNode::createFromFile(f.image);
        if (picture == nullptr || picture->surface() == nullptr) {
            return false;
        }
        surfaces_.emplace_back(picture->surface());
        delays_.push_back(f.delay);
    }
    sprite_ = eng::ImageNode::createFromSurface(surfaces_[0].get());
    sprite_->setAnchor(eng::P2(0.f, 0.f));
    sprite_->setPosition(0.f, 0.f);
    addChild(sprite_.get(), 0, kSpriteTag);
    setContentSize(sprite_->contentSize());
    setAnchor(eng::P2(0.5f, 0.5f));
    setOpacityCascades(true);
    return true;
}

void TutorialTip::show(eng::GraphNode* node) {
    eng::SceneRoot* scene = eng::Stage::instance()->running();
    if (node == nullptr || scene == nullptr) {
        return;
    }
    // Holds the tip through the move between parents, as removeFromParent may drop the last other
    // reference.
    eng::Ptr<TutorialTip> keep(this);
    following_ = node;
    // Cancels a fade in progress; its pending DetachMotion would otherwise take the newly shown
    // tip away.
    stopAll();
    sprite_->stopAll();
    if (parent() != nullptr) {
        removeFromParent();
    }
    scene->addChild(this, INT_MAX);
    index_ = 0;
    elapsed_ = 0.f;
    sprite_->setSurface(surfaces_[0].get());
    setOpacity(255);
    sprite_->setOpacity(255);
    follow();
    unscheduleTick();
    scheduleTick();
}

void TutorialTip::hide(bool animated) {
    if (parent() == nullptr) {
        following_ = nullptr;
        return;
    }
    // Cleared before the fade, so the tip stays put while fading and isFollowingNode no longer
    // matches.
    following_ = nullptr;
    if (!animated) {
        removeFromParent();
        return;
    }
    sprite_->run(eng::make<eng::FadeTo>(kFadeSeconds, 0));
    // The wait on the tip matches the sprite's fade, so it leaves once the picture has faded out.
    run(eng::make<eng::Chain>(
        std::vector<eng::Motion*>{eng::make<eng::Wait>(kFadeSeconds), eng::make<eng::DetachMotion>()}));
}

void TutorialTip::follow() {
    eng::GraphNode* node = following_.get();
    if (node == nullptr || node->parent() == nullptr || parent() == nullptr) {
        return;
    }
    const eng::P2 centre = node->toWorld(eng::P2(node->contentSize().w * 0.5f, node->contentSize().h * 0.5f));
    // Shifts by a fifth of the tip's size right and down: a 200 by 100 tip moves by 40, -20.
    setPosition(parent()->fromWorld(centre + eng::P2(0.2f * contentSize().w, -0.2f * contentSize().h)));
}

void TutorialTip::tick(float dt) {
    follow();
    elapsed_ += dt;
    // Leftover time carries over, so a long tick can pass several frames: with delays 0.1, 0.1 and
    // 0.5, a tick of 0.25 from the start of the first frame reaches the third with 0.05 left. At
    // least one delay must be above zero, or the loop would not end.
    while (elapsed_ >= delays_[index_]) {
        elapsed_ -= delays_[index_];
        index_ = (index_ + 1) % surfaces_.size();
        sprite_->setSurface(surfaces_[index_].get());
    }
}

GesturesTutorialTip* GesturesTutorialTip::create() {
    return eng::make<GesturesTutorialTip>();
}

bool GesturesTutorialTip::init() {
    return TutorialTip::init({{"tutorial_gesture_1.png", 0.1f},
                              {"tutorial_gesture_2.png", 0.1f},
                              {"tutorial_gesture_3.png", 0.5f},
                              {"tutorial_gesture_2.png", 0.1f},
                              {"tutorial_gesture_1.png", 1.f}});
}

DoubleTapTutorialTip* DoubleTapTutorialTip::create() {
    return eng::make<DoubleTapTutorialTip>();
}

bool DoubleTapTutorialTip::init() {
    return TutorialTip::init({{"tutorial_doubletap_1.png", 0.1f},
                              {"tutorial_doubletap_2.png", 0.1f},
                              {"tutorial_doubletap_1.png", 0.1f},
                              {"tutorial_doubletap_2.png", 0.1f},
                              {"tutorial_doubletap_1.png", 1.f}});
}

TutorialTipsHandler* TutorialTipsHandler::getInstance() {
    static TutorialTipsHandler* instance = new TutorialTipsHandler();
    return instance;
}

TutorialTip* TutorialTipsHandler::getGesturesTutorialTip() {
    if (!gestures_) {
        gestures_ = GesturesTutorialTip::create();
    }
    return gestures_.get();
}

TutorialTip* TutorialTipsHandler::getDoubleTapTutorialTip() {
    if (!doubleTap_) {
        doubleTap_ = DoubleTapTutorialTip::create();
    }
    return doubleTap_.get();
}

void TutorialTipsHandler::showTip(Kind kind, eng::GraphNode* node) {
    TutorialTip* tip = kind == Kind::Gestures ? getGesturesTutorialTip() : getDoubleTapTutorialTip();
    if (tip != nullptr) {
        tip->show(node);
    }
}

void TutorialTipsHandler::hideTip(Kind kind, eng::GraphNode* node) {
    // Reads the fields directly, so hiding does not create a tip that was never shown.
    TutorialTip* tip = kind == Kind::Gestures ? gestures_.get() : doubleTap_.get();
    if (tip != nullptr && (node == nullptr || tip->isFollowingNode(node))) {
        tip->hide(true);
    }
}

void TutorialTipsHandler::discardAllTips() {
    for (TutorialTip* tip : {gestures_.get(), doubleTap_.get()}) {
        if (tip != nullptr) {
            tip->hide(false);
        }
    }
}

}  // namespace comicscreatorv2
