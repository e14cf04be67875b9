/*
 * Slides a picture tab with a label up and down across its parent's lower edge and reports touches
 * on it. The shown_ flag makes repeated show or hide calls do nothing and also decides whether the
 * listener accepts a touch. Both slides are computed from the content size and scale that init
 * sets, and each stops running motions first. The listener is attached in onEnter and detached in
 * onExit, with the destructor as a last resort.
 */
#include "home/AboutNode.h"

#include <vector>

#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/InputRouter.h"
#include "engine/InstantMotions.h"
#include "engine/Pointer.h"
#include "engine/PointerListener.h"
#include "engine/Stage.h"
#include "engine/render/ImageNode.h"
#include "engine/render/TextNode.h"
#include "home/AboutNodeDelegate.h"
#include "i18n/Localization.h"
#include "ui/UIUtils.h"

AboutNode* AboutNode::create() {
    return eng::make<AboutNode>();
}

AboutNode::AboutNode() {
    listener_ = eng::PointerListener::create();
    listener_->setSwallow(true);
    listener_->began = [this](eng::Pointer* touch, eng::PointerEvent*) {
        if (!shown_ || touch == nullptr) {
            return false;
        }
        // The test runs in the node's own space, where the box goes from 0 to the content size,
        // edges included.
        const eng::P2 p = fromWorld(touch->location());
        if (p.x < 0.f || p.y < 0.f || p.x > contentSize().w || p.y > contentSize().h) {
            return false;
        }
        if (delegate_ != nullptr) {
            delegate_->onAboutNodeClick(this);
        }
        // The touch is taken even when no delegate is set.
        return true;
    };
}

AboutNode::~AboutNode() {
    if (listener_->attached()) {
        eng::Stage::instance()->input()->detach(listener_.get());
    }
}

bool AboutNode::init() {
    if (!eng::GraphNode::init()) {
        return false;
    }
    if (eng::ImageNode* picture = eng::ImageNode::createFromFile(kPicture)) {
        picture->setAnchor(eng::P2(0.f, 0.f));
        picture->setPosition(0.f, 0.f);
        addChild(picture);
        setContentSize(picture->contentSize());
    }
    const eng::Sz size = contentSize();
    if (eng::TextNode* label = UIUtils::labelTTF2(Localization::getInstance()->getLocalizedText("Créditos"),
                                                  0, 60.f, UIUtils::kLabelColorNone, 1.f)) {
        label->setOutline(eng::RGBA8(0, 0, 50, 255), 2);
        label->setAlign(eng::HAlign::Center, eng::VAlign::Center);
        label->setAnchor(eng::P2(0.5f, 0.5f));
        label->setPosition(size.w * 0.7f, size.h * 0.2f);
        addChild(label);
    }
    setScale(kScale);
    // shown_ starts true, so this call gets past the guard in hide. It must follow the scale and
    // content size, which decide where the tab rests.
    hide(false);
    return true;
}

void AboutNode::show(bool animated) {
    if (shown_) {
        return;
    }
    shown_ = true;
    // Also drops a hide still under way, whose last step would make the tab invisible again.
    stopAll();
    // Here the tab's top edge lies on the parent's y 0. With height 200, anchor 0.5 and scale 0.8
    // this is -80; the target is -80 + 160 = 80, with the bottom edge on 0.
    const float hidden = -(contentSize().h * (1.f - anchor().y)) * scaleY();
    setPositionY(hidden);
    const eng::P2 target(positionX(), hidden + contentSize().h * scaleY());
    setVisible(true);
    if (animated) {
        run(eng::make<eng::MoveTo>(kMoveSeconds, target));
    } else {
        setPosition(target);
    }
}

void AboutNode::hide(bool animated) {
    if (!shown_) {
        return;
    }
    shown_ = false;
    stopAll();
    const float resting = anchor().y * contentSize().h * scaleY();
    setPositionY(resting);
    const eng::P2 target(positionX(), resting - contentSize().h * scaleY());
    if (animated) {
        run(eng::make<eng::Chain>(std::vector<eng::Motion*>{
            eng::make<eng::MoveTo>(kMoveSeconds, target),
            eng::make<eng::CallMotion>(std::function<void()>([this]() { onHideAnimationFinished(); }))}));
    } else {
        setPosition(target);
        setVisible(false);
    }
}

void AboutNode::onHideAnimationFinished() {
    setVisible(false);
}

void AboutNode::onEnter() {
    eng::GraphNode::onEnter();
    if (!listener_->attached()) {
        eng::Stage::instance()->input()->attach(listener_.get(), this);
    }
}

void AboutNode::onExit() {
    if (listener_->attached()) {
        eng::Stage::instance()->input()->detach(listener_.get());
    }
    eng::GraphNode::onExit();
}
