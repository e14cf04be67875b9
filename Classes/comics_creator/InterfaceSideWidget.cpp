/*
 * Stacks five buttons on a base picture and slides the whole strip in and out at the right edge of
 * its parent. A tap calls the delegate method paired with the button in init's table. open and
 * close work out an x position, and moveTo takes the strip there.
 */
#include "comics_creator/InterfaceSideWidget.h"

#include <functional>

#include "comics_creator/CreatorPictures.h"
#include "comics_creator/InterfaceSideWidgetDelegate.h"
#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/render/ImageNode.h"
#include "ui/Button.h"

namespace comicscreatorv2 {

InterfaceSideWidget* InterfaceSideWidget::create() {
    return eng::make<InterfaceSideWidget>();
}

bool InterfaceSideWidget::init() {
    if (!eng::GraphNode::init()) {
        return false;
    }
    eng::ImageNode* base = eng::ImageNode::createFromFile("ui_side_base.png");
    if (base == nullptr) {
        return false;
    }
    base->setAnchor(eng::P2(0.f, 0.f));
    base->setPosition(0.f, 0.f);
    addChild(base);
    setContentSize(base->contentSize());

    using Report = void (InterfaceSideWidgetDelegate::*)(InterfaceSideWidget*);
    const std::pair<const char*, Report> table[] = {
        {"ui_side_flip", &InterfaceSideWidgetDelegate::onInterfaceSideWidgetSelectFlip},
        {"ui_side_zoomin", &InterfaceSideWidgetDelegate::onInterfaceSideWidgetSelectScaleIn},
        {"ui_side_zoomout", &InterfaceSideWidgetDelegate::onInterfaceSideWidgetSelectScaleOut},
        {"ui_side_rot_cw", &InterfaceSideWidgetDelegate::onInterfaceSideWidgetSelectRotateCW},
        {"ui_side_rot_ccw", &InterfaceSideWidgetDelegate::onInterfaceSideWidgetSelectRotateCCW},
    };
    float total = 0.f;
    for (const auto& entry : table) {
        Button* b = creatorButton(entry.first);
        if (b == nullptr) {
            return false;
        }
        const Report report = entry.second;
        // delegate_ is looked up at the tap, so it may be set after init; report is copied because
        // the table is gone by then.
        b->setCallback([this, report](Button*) {
            if (delegate_ != nullptr) {
                (delegate_->*report)(this);
            }
        });
        total += b->contentSize().h;
        buttons_.push_back(b);
    }
    // Five buttons leave six equal gaps, so the 6 must change with the table. With a height of 400
    // and buttons 50 high, the gap is 25 and the tops stand at 375, 300, 225, 150 and 75.
    const float gap = (contentSize().h - total) / 6.f;
    float y = contentSize().h - gap;
    for (Button* b : buttons_) {
        b->setAnchor(eng::P2(0.f, 1.f));
        b->setPosition(10.f, y);
        addChild(b, 1);
        y -= b->contentSize().h + gap;
    }
    return true;
}

void InterfaceSideWidget::moveTo(float x, bool animated) {
    // A slide still running would go on pulling the strip to its old goal.
    stopAll();
    if (!animated) {
        setPosition(x, positionY());
        return;
    }
    run(eng::make<eng::EasedMotion>(eng::make<eng::MoveTo>(0.5f, eng::P2(x, positionY())),
                                    eng::Curve::ElasticOut, 1.2f));
}

void InterfaceSideWidget::open(bool animated) {
    open_ = true;
    const float pw = parent() != nullptr ? parent()->contentSize().w : 1024.f;
    // Shows 35 percent of the strip's scaled width: at width 200 and scale 1.2 that is 84, so x is
    // 940 in a parent 1024 wide. This counts on the anchor being at the left edge.
    moveTo(pw - contentSize().w * scaleX() * 0.35f, animated);
}

void InterfaceSideWidget::close(bool animated) {
    open_ = false;
    const float pw = parent() != nullptr ? parent()->contentSize().w : 1024.f;
    moveTo(pw - 8.f, animated);
}

}  // namespace comicscreatorv2
