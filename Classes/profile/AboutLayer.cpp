/*
 * Shows the credits as one tall column that scrolls up the screen in an endless loop, with a close
 * button that pops the current scene. `init` builds the fixed parts; the column is built when the
 * first enter transition finishes, and each later entrance restarts the scroll on the same column.
 * The end of a scroll calls back into `startCreditsScroll`, which resets position and opacity
 * before running again. Touches are also passed to the debug mode handler, which can reveal a
 * hidden debug layer.
 */
#include "profile/AboutLayer.h"

#include <vector>

#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/InstantMotions.h"
#include "engine/Pointer.h"
#include "engine/Stage.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "profile/CreditsContainer.h"
#include "profile/CreditsReader.h"
#include "profile/DebugLayer.h"
#include "profile/DebugModeHandler.h"
#include "scenekit/LHSprite.h"
#include "ui/UIUtils.h"

namespace {

// The anchor is the middle of the bottom edge, so a label's y is its lower edge; the stacking in
// `buildCreditsContainer` relies on that. A null `colour` leaves the text colour as the label was
// made.
eng::TextNode* creditsLabel(const std::string& text, float size, const eng::RGBA8* colour,
                            const eng::RGBA8& outline, int outlineSize) {
    eng::TextNode* label = UIUtils::labelTTF2(text, 0, size, UIUtils::kLabelColorNone, 1.f);
    if (label == nullptr) {
        return nullptr;
    }
    label->setAlign(eng::HAlign::Center, eng::VAlign::Center);
    if (colour != nullptr) {
        label->setTextColor(*colour);
    }
    label->setOutline(outline, outlineSize);
    label->setAnchor(eng::P2(0.5f, 0.f));
    return label;
}

const eng::RGBA8 kBlue(30, 60, 100, 255);
const eng::RGBA8 kDarkBlue(10, 40, 80, 255);

}  // namespace

AboutLayer* AboutLayer::create() {
    return eng::make<AboutLayer>();
}

bool AboutLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    const eng::Sz size = contentSize();
    if (old::LHSprite* background =
            old::LHSprite::spriteWithName("pop-up_full_screen", "popup_full", "ui.pshs")) {
        background->setAnchor(eng::P2(0.5f, 0.5f));
        background->setPosition(size.w * 0.5f, size.h * 0.5f);
        UIUtils::scaleToScreenSize(background);
        addChild(background);
    }
    old::LHSprite* normal = UIUtils::uiSprite("boton_cerrar_1");
    old::LHSprite* pressed = UIUtils::uiSprite("boton_cerrar_2");
    if (normal != nullptr) {
        eng::ImageBarItem* close = eng::ImageBarItem::create(normal, pressed);
        close->setAnchor(eng::P2(0.f, 0.f));
        close->setPosition(0.f, 0.f);
        close->setAction([this](eng::BarItem* sender) { onClosePressed(sender); });
        eng::ButtonBar* menu = eng::ButtonBar::create({close});
        // The bar takes the button's size so that its top right anchor is also the button's
        // corner, 10 units in from the layer's.
        menu->setContentSize(close->contentSize());
        menu->setAnchor(eng::P2(1.f, 1.f));
        menu->setPosition(size.w - 10.f, size.h - 10.f);
        // Above the credits, which are added at 1, so the column passes beneath the button.
        addChild(menu, 10);
    }
    registerTouchEvents(true);
    return true;
}

void AboutLayer::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    if (!container_) {
        buildCreditsContainer();
        addChild(container_.get(), 1);
    }
    startCreditsScroll();
}

eng::TextNode* AboutLayer::buildSectionLabel(const std::string& text) {
    return creditsLabel(text, 90.f, nullptr, kBlue, 3);
}

eng::TextNode* AboutLayer::buildRoleLabel(const std::string& text) {
    return creditsLabel(text, 65.f, &kBlue, kDarkBlue, 1);
}

eng::TextNode* AboutLayer::buildNameLabel(const std::string& text) {
    return creditsLabel(text, 60.f, nullptr, kBlue, 1);
}

void AboutLayer::buildCreditsContainer() {
    container_ = CreditsContainer::create();
    const float x = contentSize().w * 0.5f;
    float y = 0.f;
    // Returns the label's top edge, from which the next one is stacked; a missing label returns
    // `at` unchanged and so takes no height.
    auto place = [&](eng::TextNode* label, float at) {
        if (label == nullptr) {
            return at;
        }
        label->setPosition(x, at);
        container_->addChild(label);
        return at + label->contentSize().h;
    };
    // Laid out from the bottom up, so that read from the top each section's title comes first and
    // each person's role sits above the name.
    const std::vector<CreditsReader::Section> sections = CreditsReader::readPackaged();
    for (auto section = sections.rbegin(); section != sections.rend(); ++section) {
        for (auto person = section->people.rbegin(); person != section->people.rend(); ++person) {
            // With y at 0 and a name 60 high, the name sits at 30, its top is 90 and the role goes
            // at 95.
            const float nameTop = place(buildNameLabel(person->name), y + 30.f);
            y = place(buildRoleLabel(person->role), nameTop + 5.f);
        }
        y = place(buildSectionLabel(section->title), y + 60.f);
        y += 100.f;
    }
    if (sections.empty()) {
        y = 0.f;
    }
    container_->setContentSize(eng::Sz(contentSize().w, y));
}

void AboutLayer::startCreditsScroll() {
    if (!container_) {
        return;
    }
    const eng::Sz size = contentSize();
    // Motions left from an earlier run would otherwise go on moving and fading the column
    // alongside the new ones.
    container_->stopAll();
    // Anchored by its top edge, the column starts with its first title at mid-screen and the rest
    // hanging below.
    container_->setAnchor(eng::P2(0.5f, 1.f));
    container_->setPosition(size.w * 0.5f, size.h * 0.5f);
    container_->setOpacity(0);
    // Here the column's bottom edge just reaches the top of the layer: with a layer 700 high and a
    // column of 1500, the top edge travels from 350 to 2200. The duration is fixed, so longer
    // credits scroll faster.
    const eng::P2 end(size.w * 0.5f, size.h + container_->contentSize().h);
    container_->run(eng::make<eng::Chain>(std::vector<eng::Motion*>{
        eng::make<eng::MoveTo>(kScrollSeconds, end),
        eng::make<eng::CallMotion>(std::function<void()>([this]() { onScrollCreditsFinished(); }))}));
    // Runs beside the move; the wait is shortened by the fade so that both end together.
    container_->run(
        eng::make<eng::Chain>(std::vector<eng::Motion*>{eng::make<eng::Wait>(kScrollSeconds - kFadeSeconds),
                                                        eng::make<eng::FadeTo>(kFadeSeconds, uint8_t(0))}));
    container_->run(eng::make<eng::FadeTo>(kFadeSeconds, uint8_t(255)));
}

void AboutLayer::onScrollCreditsFinished() {
    startCreditsScroll();
}

void AboutLayer::onClosePressed(eng::Counted*) {
    eng::Stage::instance()->pop();
}

// Only a debug layer that is attached but hidden makes the touch count, and the answer is false
// even when the layer is revealed.
bool AboutLayer::onLayerTouchBegan(eng::Pointer* touch, eng::PointerEvent*) {
    DebugLayer* debug = DebugLayer::getInstance();
    if (touch != nullptr && debug != nullptr && debug->parent() != nullptr && !debug->visible()) {
        const eng::P2 p = touch->location();
        if (DebugModeHandler::getInstance()->handleTouchLocation(p.x, p.y)) {
            debug->setVisible(true);
        }
    }
    return false;
}
