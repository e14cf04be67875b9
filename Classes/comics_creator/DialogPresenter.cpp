/*
 * Lifts a bubble out of its panel into the running scene for editing and later puts it back.
 * present saves the bubble's parent, position, scale and rotation, changes its parent without a
 * visible jump and starts the motions; restore stops them and returns to the saved values. The
 * motions run on the bubble, not on the presenter, so the return can finish after DialogAsset has
 * let the presenter go.
 */
#include "comics_creator/DialogPresenter.h"

#include <vector>

#include "comics_creator/CustomScaleTo.h"
#include "comics_creator/DialogAsset.h"
#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/InputRouter.h"
#include "engine/InstantMotions.h"
#include "engine/PointerListener.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/render/FillPlane.h"

namespace comicscreatorv2 {

namespace {

eng::Motion* eased(eng::TimedMotion* m) {
    return eng::make<eng::EasedMotion>(m, eng::Curve::BackOut, -1.f);
}

}  // namespace

DialogPresenter* DialogPresenter::create(DialogAsset* bubble) {
    return eng::make<DialogPresenter>(bubble);
}

bool DialogPresenter::init(DialogAsset* bubble) {
    // The bubble holds its presenter by a counted pointer, so this one is bare; two counted
    // pointers would keep each other alive.
    bubble_ = bubble;
    return bubble != nullptr;
}

DialogPresenter::~DialogPresenter() {}

// Gives the scale at which the bubble fills 35 percent of the scene's height: in a scene 768 high,
// a bubble of 150 gets 1.792 and one of 300 gets 0.896, both 268.8 high on screen.
float DialogPresenter::targetScale() const {
    eng::SceneRoot* scene = eng::Stage::instance()->running();
    const float h = scene != nullptr ? scene->contentSize().h : 768.f;
    const float ch = bubble_->contentSize().h;
    return ch > 0.f ? 0.35f * h / ch : 1.f;
}

void DialogPresenter::present() {
    eng::SceneRoot* scene = eng::Stage::instance()->running();
    // A second call while presented would save the enlarged state as the place to return to.
    if (scene == nullptr || presented_) {
        return;
    }
    presented_ = true;
    scaleX_ = bubble_->scaleX();
    scaleY_ = bubble_->scaleY();
    position_ = bubble_->position();
    rotation_ = bubble_->rotation();
    parent_ = bubble_->parent();

    eng::FillPlane* dim = eng::FillPlane::create(eng::RGBA8{0, 0, 0, 127}, scene->contentSize());
    eng::PointerListener* swallow = eng::PointerListener::create();
    swallow->setSwallow(true);
    swallow->began = [](eng::Pointer*, eng::PointerEvent*) { return true; };
    scene->addChild(dim, 1000);
    eng::Stage::instance()->input()->attach(swallow, dim);
    dim_ = dim;

    const eng::P2 world = parent_ ? parent_->toWorld(position_) : position_;
    // Leaving the panel may drop the last counted pointer to the bubble; keep holds it until the
    // scene has it.
    eng::Ptr<DialogAsset> keep(bubble_);
    if (parent_) {
        bubble_->removeFromParent(false);
    }
    bubble_->setPosition(scene->fromWorld(world));
    scene->addChild(bubble_, 1001);

    const eng::P2 centre(scene->contentSize().w * 0.5f, scene->contentSize().h * 0.75f);
    const float s = targetScale();
    std::vector<eng::Motion*> parts{eased(eng::make<eng::MoveTo>(kDuration, centre))};
    if (bubble_->rotation() != 0.f) {
        parts.push_back(eased(eng::make<eng::TurnTo>(kDuration, 0.f)));
    }
    bubble_->run(eng::make<eng::Together>(parts));
    DialogAsset* bubble = bubble_;
    // The repeated sizing starts after the scale motion has ended, so that the two don't set the
    // scale against each other. It captures the bubble and not the presenter, and also corrects
    // the height for text typed during the motion.
    bubble_->run(eng::make<eng::Chain>(std::vector<eng::Motion*>{
        eased(CustomScaleTo::create(kDuration, s, s)), eng::make<eng::CallMotion>([bubble]() {
            bubble->every(
                [bubble](float) {
                    const float ch = bubble->contentSize().h;
                    eng::SceneRoot* sc = eng::Stage::instance()->running();
                    if (ch > 0.f && sc != nullptr) {
                        bubble->setScale(0.35f * sc->contentSize().h / ch);
                    }
                },
                kAdjustSizeKey, 0.f);
        })}));
}

void DialogPresenter::updateSize(float /*dt*/) {
    bubble_->setScale(targetScale());
}

void DialogPresenter::restore(bool animated) {
    if (!presented_) {
        return;
    }
    presented_ = false;
    bubble_->cancel(kAdjustSizeKey);
    // Also stops an opening chain that has not reached its last step, which would otherwise start
    // the repeated sizing after the return.
    bubble_->stopAll();
    if (dim_) {
        dim_->removeFromParent();
        dim_ = nullptr;
    }
    if (!parent_) {
        return;
    }
    const eng::P2 world =
        bubble_->parent() ? bubble_->parent()->toWorld(bubble_->position()) : bubble_->position();
    eng::Ptr<DialogAsset> keep(bubble_);
    bubble_->removeFromParent(false);
    bubble_->setPosition(parent_->fromWorld(world));
    parent_->addChild(bubble_, bubble_->getBaseZOrder());
    if (!animated) {
        bubble_->setPosition(position_);
        bubble_->setScaleUnclamped(scaleX_, scaleY_);
        bubble_->setRotation(rotation_);
        parent_ = nullptr;
        return;
    }
    std::vector<eng::Motion*> parts{eased(eng::make<eng::MoveTo>(kDuration, position_)),
                                    eased(CustomScaleTo::create(kDuration, scaleX_, scaleY_))};
    if (rotation_ != 0.f) {
        parts.push_back(eased(eng::make<eng::TurnTo>(kDuration, rotation_)));
    }
    bubble_->run(eng::make<eng::Together>(parts));
    parent_ = nullptr;
}

}  // namespace comicscreatorv2
