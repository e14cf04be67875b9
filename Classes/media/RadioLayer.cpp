/*
 * Shows the radio's state in a panel that slides between an open, a closed and a hidden position,
 * and turns taps into player commands. State runs through setState, which sets the button, the
 * icons and the text line together; taps reach it by way of play and stop, the host's events by
 * way of the observer methods. Touches come from the overlay, are tested against the button here,
 * and go on to DraggableLayer for dragging. The position methods use the anchor, scale and content
 * size that init sets.
 */
#include "media/RadioLayer.h"

#include <algorithm>

#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/Pointer.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "host/Analytics.h"
#include "i18n/Localization.h"
#include "media/RadioPlayer.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenekit/LHSprite.h"
#include "ui/MarqueeText.h"
#include "ui/UIUtils.h"

namespace {

constexpr float kMoveSeconds = 0.5f;
constexpr float kOpenPeriod = 1.2f;
constexpr float kClosePeriod = 0.7f;
constexpr float kOpenBottom = 5.f;
constexpr float kClosedShowBelow = 110.f;  // document units under the top band stay out of sight
constexpr float kHiddenShows = 10.f;
constexpr float kDragMargin = 10.f;
constexpr float kRightMargin = 10.f;

// The move lasts kMoveSeconds whatever the distance; only the elastic period differs, 1.2 for
// opening and 0.7 for closing and hiding.
eng::Motion* elasticMove(const eng::P2& target, float period) {
    return eng::make<eng::EasedMotion>(eng::make<eng::MoveTo>(kMoveSeconds, target), eng::Curve::ElasticOut,
                                       period);
}

old::LHSprite* panelSprite(const char* name) {
    return old::LHSprite::spriteWithName(name, RadioLayer::kSheet, RadioLayer::kSpriteDocument);
}

// The node's box in world space (axis-aligned, from its corners).
eng::Box worldBox(const eng::GraphNode* node) {
    const eng::Sz s = node->contentSize();
    const eng::P2 a = node->toWorld(eng::P2(0.f, 0.f));
    const eng::P2 b = node->toWorld(eng::P2(s.w, s.h));
    const float x = std::min(a.x, b.x);
    const float y = std::min(a.y, b.y);
    return eng::Box(x, y, std::max(a.x, b.x) - x, std::max(a.y, b.y) - y);
}

}  // namespace

RadioLayer* RadioLayer::sharedInstance() {
    // The initializer runs once, on the first call. If init fails, the null result is kept too, so
    // callers must check the pointer and later calls don't try again.
    static RadioLayer* instance = [] {
        RadioLayer* layer = new RadioLayer();
        if (!layer->init()) {
            layer->release();
            return static_cast<RadioLayer*>(nullptr);
        }
        // The process keeps this one reference for the whole run.
        return layer;
    }();
    return instance;
}

RadioLayer::RadioLayer() : DraggableLayer(kDirectionUp) {}

RadioLayer::~RadioLayer() {
    // The player holds a bare pointer to its observer, so it must be dropped before the layer
    // goes. After a failed init this does nothing, since registration is init's last step.
    RadioPlayer::sharedRadioPlayer()->removeObserver(this);
}

bool RadioLayer::init() {
    if (!DraggableLayer::init()) {
        return false;
    }
    Localization* texts = Localization::getInstance();
    pausedText_ = texts->getLocalizedText("Radio en pausa");
    loadingText_ = texts->getLocalizedText("Cargando la radio...");
    playSprite_ = panelSprite("play");
    pauseSprite_ = panelSprite("pause");
    loader_ = std::make_unique<old::CustomLHLoader>(kDocument);
    // The document and both button pictures are required; the placeholders, icons and text line
    // may be missing, which is why the later code checks them for null.
    if (!loader_->isLoaded() || !playSprite_ || !pauseSprite_) {
        return false;
    }
    loader_->addObjectsToWorld(nullptr, this);
    UIUtils::offsetLevelHelperSprites(loader_.get());
    setContentSize(loader_->gameWorldSize());
    setAnchorIgnored(false);
    // The anchor is the bottom right corner, so positionX is the panel's right edge and anchor().y
    // adds nothing to the open and closed heights.
    setAnchor(eng::P2(1.f, 0.f));
    setScale(kScale);

    button_ = eng::ImageBarItem::create(playSprite_.get());
    button_->setAction([this](eng::BarItem*) { onPlaybackItemSelected(); });
    if (old::LHSprite* placeholder = loader_->spriteWithUniqueName("play_placeholder")) {
        eng::ButtonBar* menu = eng::ButtonBar::create();
        menu->setContentSize(button_->contentSize());
        menu->setAnchor(eng::P2(0.5f, 0.5f));
        button_->setAnchor(eng::P2(0.f, 0.f));
        button_->setPosition(0.f, 0.f);
        menu->addItem(button_.get());
        // The panel takes the overlay's touches itself; the menu only shows the button.
        menu->setEnabled(false);
        UIUtils::replacePlaceholder(placeholder, menu, this, eng::P2(0.5f, 0.5f));
    }
    stateIcon_ = loader_->spriteWithUniqueName("state_icon");
    off_ = panelSprite("off");
    if (stateIcon_ && off_ && stateIcon_->parent() != nullptr) {
        off_->setAnchor(stateIcon_->anchor());
        off_->setPosition(stateIcon_->position());
        stateIcon_->parent()->addChild(off_.get(), stateIcon_->z() + 1);
    }
    info_ = MarqueeText::create(UIUtils::kLabelFontHuggable, 12.f);
    if (info_) {
        info_->setLabelsColor(eng::RGB8(223, 167, 34));
        info_->setLabelsOffset(25.f);
        info_->setScrollSpeed(25.f);
        if (old::LHSprite* placeholder = loader_->spriteWithUniqueName("info_placeholder")) {
            UIUtils::replacePlaceholder(placeholder, info_.get(), this, eng::P2(0.f, 0.5f),
                                        UIUtils::kReplaceSetContentSize);
        }
    }
    setState(kStateStopped);
    // This needs the anchor, scale and size set above; registering comes last so that an event
    // finds the panel complete.
    close(false);
    RadioPlayer::sharedRadioPlayer()->setObserver(this);
    return true;
}

void RadioLayer::placeAtRightEdge(float width) {
    // X comes first because the three target positions below reuse positionX(). A width of 480
    // puts the right edge at 470.
    setPositionX(width - kRightMargin);
    if (isHidden()) {
        setPosition(getHiddenPosition());
    } else if (isOpen()) {
        setPosition(getOpenPosition());
    } else {
        setPosition(getClosePosition());
    }
}

void RadioLayer::onEnter() {
    DraggableLayer::onEnter();
    RadioPlayer::sharedRadioPlayer()->beginStreaming();
}

void RadioLayer::play(bool openPanel) {
    if (state_ == kStateStopped) {
        RadioPlayer::sharedRadioPlayer()->play();
        setState(kStatePlaying);
    }
    if (openPanel) {
        open(true);
    }
}

void RadioLayer::stop(bool closePanel) {
    if (state_ == kStatePlaying) {
        RadioPlayer::sharedRadioPlayer()->stop();
        setState(kStateStopped);
    }
    if (closePanel) {
        close(true);
    }
}

void RadioLayer::setState(RadioPlayerState state) {
    state_ = state;
    if (button_) {
        // Buffering keeps the pause picture but fades it and disables the button, so a tap can't
        // start or stop the player until the state changes.
        button_->setNormal(state == kStateStopped ? playSprite_.get() : pauseSprite_.get());
        button_->setOpacity(state == kStateBuffering ? 127 : 255);
        button_->setEnabled(state != kStateBuffering);
    }
    if (stateIcon_) {
        stateIcon_->setVisible(state == kStatePlaying);
        if (state == kStatePlaying) {
            stateIcon_->restartAnimation();
            stateIcon_->playAnimation();
        } else {
            stateIcon_->pauseAnimation();
        }
    }
    if (off_) {
        off_->setVisible(state != kStatePlaying);
    }
    // metadata_ keeps the last title, so it comes back when buffering or a pause is over; before
    // the first title the line is empty while playing.
    if (info_) {
        info_->setText(state == kStateStopped   ? pausedText_
                       : state == kStatePlaying ? metadata_
                                                : loadingText_);
    }
}

void RadioLayer::onPlaybackItemSelected() {
    Analytics* analytics = Analytics::sharedAnalytics();
    switch (state_) {
        case kStateStopped:
            play(false);
            analytics->trackEvent(Analytics::kCategoryWebRadio, Analytics::kActionClick, "play");
            break;
        case kStatePlaying:
            stop(false);
            analytics->trackEvent(Analytics::kCategoryWebRadio, Analytics::kActionClick, "stop");
            break;
        case kStateBuffering:
            break;
    }
}

void RadioLayer::onReadyToPlay() {
    // A host that reports ready once its stream plays would otherwise leave a playing radio showing
    // "paused"; a stopped panel stays stopped.
    if (state_ != kStateStopped) {
        setState(kStatePlaying);
    }
}

void RadioLayer::onLoadError() {
    RadioPlayer::sharedRadioPlayer()->beginStreaming();
}

void RadioLayer::onMetadataReceived(const std::string& text) {
    metadata_ = text;
    if (info_) {
        info_->setText(text);
    }
}

void RadioLayer::onBufferingBegan() {
    setState(kStateBuffering);
}

void RadioLayer::onBufferingEnded() {
    // The end of buffering counts only while the panel is in that state, so a late event can't
    // turn a stopped panel to playing.
    if (state_ == kStateBuffering) {
        setState(kStatePlaying);
    }
}

eng::Box RadioLayer::getDragArea() {
    if (!stateIcon_) {
        return eng::Box();
    }
    const eng::Box box = worldBox(stateIcon_.get());
    return eng::Box(box.minX() - kDragMargin, box.minY() - kDragMargin, box.size.w + 2.f * kDragMargin,
                    box.size.h + 2.f * kDragMargin);
}

eng::P2 RadioLayer::getOpenPosition() {
    // With the anchor at the bottom this is y = 5: the whole panel stands just above the parent's
    // edge.
    return eng::P2(positionX(), kOpenBottom + anchor().y * contentSize().h * scaleY());
}

eng::P2 RadioLayer::getClosePosition() {
    // With scale 1.3 and the bottom anchor, y is -110 * 1.3 = -143, so the panel's lowest 143
    // units are below the edge.
    return eng::P2(positionX(), anchor().y * contentSize().h * scaleY() - kClosedShowBelow * scaleY());
}

eng::P2 RadioLayer::getHiddenPosition() {
    // The top edge ends at 10 * 1.3 = 13: a content height of 200 gives y = 13 - 260 = -247.
    return eng::P2(positionX(), kHiddenShows * scaleY() - (1.f - anchor().y) * contentSize().h * scaleY());
}

eng::Motion* RadioLayer::openAction(const eng::P2& target) {
    return elasticMove(target, kOpenPeriod);
}

eng::Motion* RadioLayer::closeAction(const eng::P2& target) {
    return elasticMove(target, kClosePeriod);
}

eng::Motion* RadioLayer::hideAction(const eng::P2& target) {
    return elasticMove(target, kClosePeriod);
}

bool RadioLayer::onButton(eng::Pointer* touch) const {
    if (!button_ || touch == nullptr || button_->parent() == nullptr) {
        return false;
    }
    // The hit box is compared in the space of the button's parent, so the world position is
    // converted first. Without its placeholder the button has no parent and can't be hit.
    const eng::P2 p = button_->parent()->fromWorld(touch->location());
    return button_->hitRect().contains(p);
}

bool RadioLayer::overlayTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) {
    if (!visible() || isHidden() || touch == nullptr || !worldBox(this).contains(touch->location())) {
        return false;
    }
    touching_ = true;
    if (onButton(touch) && button_->enabled()) {
        button_->select();
    }
    touchBegan(touch, event);
    return true;
}

void RadioLayer::overlayTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) {
    // Sliding off the button cancels the press for good: coming back doesn't select it again, so
    // the release won't activate it.
    if (button_ && button_->selected() && !onButton(touch)) {
        button_->unselect();
    }
    touchMoved(touch, event);
}

void RadioLayer::overlayTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) {
    touching_ = false;
    if (button_ && button_->selected()) {
        button_->unselect();
        if (onButton(touch)) {
            // The reference keeps the layer alive while the button's action runs, whatever that
            // action releases.
            eng::Ptr<RadioLayer> keep(this);
            button_->activate();
            return;
        }
    }
    touchEnded(touch, event);
}

void RadioLayer::overlayTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) {
    touching_ = false;
    if (button_ && button_->selected()) {
        button_->unselect();
    }
    touchEnded(touch, event);
}
