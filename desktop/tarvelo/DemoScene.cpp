/*
 * Builds the demo scene and turns touches into changes on it. init() lays out the nodes and
 * attaches two listeners: one turns a short touch into a call to onTap(), the other keeps the
 * fingers in fingers_ and drives the emblem from the first two. A pinch works from a baseline, the
 * fingers' distance and angle and the emblem's scale and rotation, taken on the first two-finger
 * move after a finger lands or lifts. pinchStartDistance_ at zero means that no baseline is held.
 */
#include "tarvelo/DemoScene.h"

#include "engine/Counted.h"
#include "engine/InputRouter.h"
#include "engine/PointerGroupListener.h"
#include "engine/PointerListener.h"
#include "engine/Stage.h"
#include "engine/Tween.h"
#include "engine/render/FillPlane.h"
#include "engine/render/GradientPlane.h"
#include "engine/render/TextNode.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace {

// A font the system has; without it the labels fall back to box glyphs, which still lay out the same.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kPi = 3.14159265f;
// A touch that ends within this distance of where it began is a tap.
constexpr float kTapSlop = 10.f;

float distance(const eng::P2& a, const eng::P2& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Gives degrees from -180 to 180, measured from the x axis: from (0, 0) to (0, 10) is 90.
float angle(const eng::P2& a, const eng::P2& b) {
    return std::atan2(b.y - a.y, b.x - a.x) * 180.f / kPi;
}

}  // namespace

DemoScene* DemoScene::create() {
    return eng::make<DemoScene>();
}

bool DemoScene::init() {
    if (!SceneRoot::init()) {
        return false;
    }
    using namespace eng;
    const Sz win = Stage::instance()->windowSize();
    addChild(GradientPlane::create(RGBA8(0, 150, 200, 255), RGBA8(240, 236, 200, 255), win), -1);

    TextNode* title = TextNode::create("Rirez Tarvelo", kFont, 64.f);
    title->setAnchor(P2(0.5f, 0.5f));
    title->setPosition(P2(win.w / 2, win.h - 90.f));
    title->setTextColor(RGBA8(255, 255, 255, 255));
    title->setOutline(RGBA8(20, 60, 110, 255), 3);
    addChild(title, 2);

    // The spinner turns on its own; the emblem inside it takes the pinch's scale and rotation.
    GraphNode* spinner = GraphNode::create();
    spinner->setPosition(P2(win.w / 2, win.h / 2 - 20.f));
    spinner->run(tween::forever(tween::turnBy(8.f, 360.f)));
    addChild(spinner, 1);
    emblem_ = GraphNode::create();
    emblem_->setName(kEmblemName);
    emblem_->setContentSize(Sz(160, 160));
    emblem_->setAnchor(P2(0.5f, 0.5f));
    const RGBA8 colours[4] = {RGBA8(230, 60, 60, 255), RGBA8(250, 200, 40, 255), RGBA8(60, 180, 90, 255),
                              RGBA8(70, 90, 220, 255)};
    // The column is i % 2 and the row i / 2, so the quarters sit at (0, 0), (80, 0), (0, 80) and
    // (80, 80) and fill the 160 by 160 emblem.
    for (int i = 0; i < 4; ++i) {
        FillPlane* quarter = FillPlane::create(colours[i], Sz(80, 80));
        quarter->setPosition(P2(80.f * (i % 2), 80.f * (i / 2)));
        emblem_->addChild(quarter);
    }
    spinner->addChild(emblem_);

    marker_ = FillPlane::create(RGBA8(255, 0, 255, 255), Sz(24, 24));
    marker_->setName(kMarkerName);
    marker_->setAnchorIgnored(false);
    marker_->setAnchor(P2(0.5f, 0.5f));
    marker_->setVisible(false);
    addChild(marker_, 3);

    counter_ = TextNode::create("taps: 0", kFont, 28.f);
    counter_->setName(kCounterName);
    counter_->setAnchor(P2(0.f, 0.f));
    counter_->setPosition(P2(24.f, 24.f));
    counter_->setTextColor(RGBA8(30, 40, 60, 255));
    addChild(counter_, 2);

    PointerListener* tapper = PointerListener::create();
    tapper->began = [](Pointer*, PointerEvent*) { return true; };
    tapper->ended = [this](Pointer* p, PointerEvent*) {
        // Only the two ends are compared, so a finger that wandered off and came back still taps;
        // a distance of exactly 10 does not.
        if (distance(p->start(), p->location()) < kTapSlop) {
            onTap(p->location());
        }
    };
    Stage::instance()->input()->attach(tapper, this);

    // Two fingers: their spread scales the emblem and their turn rotates it. The listener hears only the
    // fingers that changed, so the scene keeps where each finger is.
    PointerGroupListener* pinch = PointerGroupListener::create();
    pinch->began = [this](const std::vector<Pointer*>& touches, PointerEvent*) {
        for (Pointer* p : touches) {
            fingers_[p->id()] = Finger{p->location(), p->location()};
        }
        pinchStartDistance_ = 0.f;
    };
    pinch->moved = [this](const std::vector<Pointer*>& touches, PointerEvent*) {
        for (Pointer* p : touches) {
            auto it = fingers_.find(p->id());
            if (it != fingers_.end()) {
                it->second.now = p->location();
            }
        }
        if (fingers_.size() < 2) {
            return;
        }
        // The map is ordered by finger id, so the two lowest ids steer the emblem and further
        // fingers are tracked without effect.
        const Finger& f0 = fingers_.begin()->second;
        const Finger& f1 = std::next(fingers_.begin())->second;
        if (pinchStartDistance_ <= 0.f) {
            // At least 1 is stored, which keeps the division below from dividing by zero and marks
            // the baseline as taken even when both fingers began on one spot.
            pinchStartDistance_ = std::max(1.f, distance(f0.start, f1.start));
            pinchStartAngle_ = angle(f0.start, f1.start);
            emblemStartScale_ = emblem_->scale();
            emblemStartRotation_ = emblem_->rotation();
        }
        // Fingers that began 100 apart and are now 150 apart take a scale of 1 to 1.5; the result
        // is then held between 0.25 and 4.
        const float s = emblemStartScale_ * distance(f0.now, f1.now) / pinchStartDistance_;
        emblem_->setScale(std::min(4.f, std::max(0.25f, s)));
        // The turn is subtracted: a pair that went from 0 to 30 degrees lowers the rotation by 30.
        emblem_->setRotation(emblemStartRotation_ - (angle(f0.now, f1.now) - pinchStartAngle_));
    };
    pinch->ended = [this](const std::vector<Pointer*>& touches, PointerEvent*) {
        for (Pointer* p : touches) {
            fingers_.erase(p->id());
        }
        // The fingers that stay start a new gesture from where they are.
        for (auto& f : fingers_) {
            f.second.start = f.second.now;
        }
        // The next move with two fingers takes a new baseline from the emblem as it is now, so it
        // does not jump back.
        pinchStartDistance_ = 0.f;
    };
    pinch->cancelled = pinch->ended;
    Stage::instance()->input()->attach(pinch, this);
    return true;
}

void DemoScene::onTap(const eng::P2& world) {
    ++taps_;
    marker_->setPosition(world);
    marker_->setVisible(true);
    counter_->setText("taps: " + std::to_string(taps_));
}
