/*
 * Turns a wheel by finger, lets it settle on an item and reports that item to the subclass. Touch
 * moves only add degrees to velocity_; tick spends them on the rotation, and after the finger
 * lifts it calls snap, which ends in finishRotation and onItemSelect. rotateToItem skips the drag
 * and uses the same ending when asked to notify. Rotation grows clockwise, so item i of n, placed
 * i * 360 / n degrees counter-clockwise from 3 o'clock, is chosen at that same rotation.
 */
#include "comics_creator/WheelSelector.h"

#include <cmath>
#include <vector>

#include "app/Utils.h"
#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/InputRouter.h"
#include "engine/InstantMotions.h"
#include "engine/Pointer.h"
#include "engine/PointerListener.h"
#include "engine/Stage.h"
#include "engine/render/ImageNode.h"

namespace comicscreatorv2 {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr float kSnapSeconds = 0.15f;
}  // namespace

bool WheelSelector::init(const char* picture) {
    if (!eng::GraphNode::init()) {
        return false;
    }
    eng::ImageNode* wheel = eng::ImageNode::createFromFile(picture);
    if (wheel == nullptr) {
        return false;
    }
    wheel_ = wheel;
    wheel->setAnchor(eng::P2(0.f, 0.f));
    wheel->setPosition(0.f, 0.f);
    addChild(wheel);
    setContentSize(wheel->contentSize());
    setAnchor(eng::P2(0.5f, 0.5f));
    listener_ = eng::PointerListener::create();
    listener_->setSwallow(true);
    listener_->bind(this, &WheelSelector::touchBegan, &WheelSelector::touchMoved, &WheelSelector::touchEnded,
                    &WheelSelector::touchEnded);
    return true;
}

void WheelSelector::onEnter() {
    eng::GraphNode::onEnter();
    eng::Stage::instance()->input()->attach(listener_.get(), this);
    scheduleTick();
}

void WheelSelector::onExit() {
    unscheduleTick();
    eng::Stage::instance()->input()->detach(listener_.get());
    eng::GraphNode::onExit();
}

bool WheelSelector::touchBegan(eng::Pointer* touch, eng::PointerEvent* /*event*/) {
    if (!visible() || scale() == 0.f ||
        !Utils::sharedUtils()->worldPointInNode(touch->location(), wheel_.get(), true)) {
        return false;
    }
    touching_ = true;
    return true;
}

void WheelSelector::touchMoved(eng::Pointer* touch, eng::PointerEvent* event) {
    if (!touching_) {
        return;
    }
    if (!Utils::sharedUtils()->worldPointInNode(touch->location(), this, false)) {
        // Leaving the wheel counts as lifting the finger; touching_ is then false and later moves
        // are ignored.
        touchEnded(touch, event);
        return;
    }
    const eng::P2 d = touch->location() - touch->start();
    // Up to 10 units from the start is still a tap, so an icon can be pressed without turning the
    // wheel.
    if (std::hypot(d.x, d.y) <= 10.f) {
        return;
    }
    if (!dragging_) {
        // Stops a running snap, whose finishRotation would otherwise select an item in the middle
        // of the drag.
        stopAll();
        dragging_ = true;
        coasting_ = false;
        onItemDeselect();
    }
    // calculateRotation is positive counter-clockwise while node rotation is positive clockwise,
    // hence the minus.
    velocity_ -= calculateRotation(touch->previous(), touch->location());
}

void WheelSelector::touchEnded(eng::Pointer* /*touch*/, eng::PointerEvent* /*event*/) {
    touching_ = false;
    if (dragging_) {
        dragging_ = false;
        coasting_ = true;
    }
}

float WheelSelector::calculateRotation(const eng::P2& p0, const eng::P2& p1) const {
    const eng::P2 c = toWorld(eng::P2(contentSize().w * 0.5f, contentSize().h * 0.5f));
    const eng::P2 v0 = p0 - c;
    const eng::P2 v1 = p1 - c;
    double a0 = std::atan2(v0.y, v0.x);
    double a1 = std::atan2(v1.y, v1.x);
    // Across the negative x axis atan2 jumps from pi to -pi; measure the one below it past pi instead.
    if (v0.x < 0.f && v1.x < 0.f && (v0.y < 0.f) != (v1.y < 0.f)) {
        if (v0.y < 0.f) {
            a0 += 2.0 * kPi;
        } else {
            a1 += 2.0 * kPi;
        }
    }
    return static_cast<float>((a1 - a0) * 180.0 / kPi);
}

void WheelSelector::tick(float dt) {
    if (!dragging_ && !coasting_) {
        onUpdate();  // keeps the icons upright through the snap and turn motions
        return;
    }
    // velocity_ holds degrees still to turn: with 30 left and a tick of 0.02, the wheel turns 12
    // and keeps 18.
    const float d = velocity_ * 20.f * dt;
    setRotation(std::fmod(rotation() + d, 360.f));
    velocity_ -= d;
    if (coasting_ && velocity_ <= 1.f) {
        velocity_ = 0.f;
        coasting_ = false;
        snap();
    }
    onUpdate();
}

void WheelSelector::snap() {
    const size_t n = itemsCount();
    if (n == 0) {
        return;
    }
    const float step = 360.f / static_cast<float>(n);
    const float r = std::fmod(rotation(), step);
    if (r == 0.f) {
        finishRotation();
        return;
    }
    // With four items the step is 90: rotation 20 turns back by 20, 60 goes on by 30 to 90, and
    // -60 goes by -30 to -90.
    float by = std::fabs(r) < step / 2.f ? -r : step - std::fabs(r);
    if (std::fabs(r) >= step / 2.f && rotation() < 0.f) {
        by = -by;
    }
    run(eng::make<eng::Chain>(std::vector<eng::Motion*>{
        eng::make<eng::TurnBy>(kSnapSeconds, by),
        eng::make<eng::CallMotion>(std::function<void()>([this]() { finishRotation(); }))}));
}

void WheelSelector::finishRotation() {
    onUpdate();
    const size_t n = itemsCount();
    if (n == 0) {
        return;
    }
    const float step = 360.f / static_cast<float>(n);
    long index = std::lround(std::fmod(rotation(), 360.f) / step);
    // A rotation of -90 with four items gives -1, which becomes 3; the modulo below turns a
    // rounded-up 4 into 0.
    if (index < 0) {
        index += static_cast<long>(n);
    }
    onItemSelect(static_cast<size_t>(index) % n);
}

void WheelSelector::rotateToItem(size_t index, bool notify) {
    if (index >= itemsCount() || dragging_) {
        return;
    }
    stopAll();
    const float target = static_cast<float>(index) * 360.f / static_cast<float>(itemsCount());
    std::vector<eng::Motion*> parts{eng::make<eng::TurnTo>(kSnapSeconds, target)};
    parts.push_back(eng::make<eng::CallMotion>(std::function<void()>([this, notify]() {
        onUpdate();
        // Without notify the wheel turns but onItemSelect is not called, so the subclass's choice
        // stays as it was.
        if (notify) {
            finishRotation();
        }
    })));
    run(eng::make<eng::Chain>(parts));
}

}  // namespace comicscreatorv2
