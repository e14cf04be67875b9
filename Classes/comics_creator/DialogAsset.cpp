/*
 * Draws typed text inside a picture that widens or heightens to hold it. Text changes arrive from
 * KeyboardInput and go through setDialogText, which measures the text, accepts or refuses it and
 * ends in adjustContentSize. While editing goes on, presenter_ is set and has the bubble out of
 * its panel; finishInput puts it back. Just the text is stored as extra data, since the stretch is
 * worked out again from it on restoring.
 */
#include "comics_creator/DialogAsset.h"

#include "comics_creator/Constants.h"
#include "comics_creator/DialogPresenter.h"
#include "comics_creator/TutorialTip.h"
#include "engine/Prefs.h"
#include "engine/render/TextNode.h"
#include "ui/KeyboardInput.h"
#include "ui/UIUtils.h"

namespace comicscreatorv2 {

DialogAsset* DialogAsset::create(const std::string& imagePath, AssetCategory* category) {
    return eng::make<DialogAsset>(imagePath, category);
}

DialogAsset::~DialogAsset() {
    // keyboard_ is still null when init failed before making it. The keyboard's listener is this
    // bubble, so it is cleared before the bubble goes.
    if (keyboard_) {
        keyboard_->setListener(nullptr);
    }
}

bool DialogAsset::init(const std::string& imagePath, AssetCategory* category) {
    if (!Asset::init(imagePath, category)) {
        return false;
    }
    eng::TextNode* label =
        UIUtils::labelTTF2("", UIUtils::kLabelFontHuggable, kFontSize, UIUtils::kLabelColorNone, 0.f);
    if (label == nullptr) {
        return false;
    }
    label_ = label;
    label->setKerning(-0.5f);
    label->setTextColor(eng::RGBA8{0, 0, 0, 255});
    label->setAlign(eng::HAlign::Left, eng::VAlign::Top);
    label->setMaxLineWidth(kMaxLineWidth);
    label->setAnchor(eng::P2(0.5f, 0.5f));
    label->setPosition(sprite_->contentSize().w * 0.5f, sprite_->contentSize().h * 0.5f);
    sprite_->addChild(label, 1);
    keyboard_ = std::make_unique<KeyboardInput>();
    keyboard_->setListener(this);
    return true;
}

const std::string& DialogAsset::text() const {
    return label_->text();
}

void DialogAsset::onInsert() {
    if (label_->text().empty()) {
        presentInput();
    }
}

void DialogAsset::onAssetDropBegin(eng::Pointer* touch, bool fromCanvas) {
    if (!fromCanvas) {
        Asset::onAssetDropBegin(touch, fromCanvas);
    }
}

void DialogAsset::onBeforeRemove() {
    TutorialTipsHandler::getInstance()->hideTip(TutorialTipsHandler::Kind::DoubleTap, this);
    if (presenter_) {
        finishInput();
    }
    Asset::onBeforeRemove();
}

void DialogAsset::onDoubleTap() {
    presentInput();
    TutorialTipsHandler::getInstance()->hideTip(TutorialTipsHandler::Kind::DoubleTap, nullptr);
    eng::Prefs::instance()->setBool(Constants::kDoubleTapTutorialDefaultsKey, true);
}

std::string DialogAsset::buildExtraData() const {
    return label_->text();
}

void DialogAsset::restoreWithExtraData(const std::string& extra) {
    keyboard_->setInput(extra);
    setDialogText(extra);
}

void DialogAsset::onKeyboardInputTextChanged(KeyboardInput* input) {
    if (input != nullptr && !setDialogText(input->getInput())) {
        // The host keeps what it shows; put the accepted text back so that both agree.
        input->setInput(label_->text());
    }
}

void DialogAsset::onKeyboardInputDone(KeyboardInput* /*input*/) {
    finishInput();
    // Until the child has found the double tap, the bubble shows how to open its text again.
    if (!eng::Prefs::instance()->getBool(Constants::kDoubleTapTutorialDefaultsKey)) {
        TutorialTipsHandler::getInstance()->showTip(TutorialTipsHandler::Kind::DoubleTap, this);
    }
}

bool DialogAsset::isEditing() const {
    return static_cast<bool>(presenter_);
}

void DialogAsset::presentInput() {
    keyboard_->begin();
    if (presenter_) {
        presenter_->restore();
    }
    presenter_ = DialogPresenter::create(this);
    presenter_->present();
}

void DialogAsset::finishInput(bool animated) {
    keyboard_->end();
    if (presenter_) {
        // The local pointer keeps the presenter alive through restore, while the cleared member
        // already makes isEditing false. A second call finds no presenter and moves nothing.
        eng::Ptr<DialogPresenter> presenter = presenter_;
        presenter_ = nullptr;
        presenter->restore(animated);
    }
}

bool DialogAsset::setDialogText(const std::string& text) {
    if (text == label_->text()) {
        return true;
    }
    const std::string old = label_->text();
    const float sx = sprite_->scaleX();
    const float sy = sprite_->scaleY();
    // Both scales go back to 1 first, so that text that has become shorter lets the bubble shrink
    // again.
    sprite_->setScale(1.f, 1.f);
    label_->setScale(1.f, 1.f);
    label_->setText(text);
    const eng::Sz room(sprite_->contentSize().w - kTextMarginW, sprite_->contentSize().h - kTextMarginH);
    // The ratio of text to room at scale 1: a picture 250 wide has 200 for text, so a label 300
    // wide gives 1.5 and one 400 wide gives 2, which is refused. A picture with no room counts as
    // 2 and is refused too.
    const float rx = room.w > 0.f ? label_->contentSize().w / room.w : 2.f;
    const float ry = room.h > 0.f ? label_->contentSize().h / room.h : 2.f;
    if (rx >= 2.f || ry >= 2.f) {
        label_->setText(old);
        label_->setScale(1.f / sx, 1.f / sy);
        sprite_->setScale(sx, sy);
        adjustContentSize();
        return false;
    }
    if (rx > 1.f) {
        sprite_->setScaleX(rx);
        // The label is a child of the picture and would be stretched with it; the inverse scale
        // cancels that, so at 1.5 the letters keep their width.
        label_->setScaleX(1.f / rx);
    }
    if (ry > 1.f) {
        sprite_->setScaleY(ry);
        label_->setScaleY(1.f / ry);
    }
    adjustContentSize();
    return true;
}

// The picture's contentSize leaves out its scale, so a 250 by 150 picture stretched 1.5 by 1 gives
// the asset 375 by 150, with the picture placed at (187.5, 75).
void DialogAsset::adjustContentSize() {
    const eng::Sz s = sprite_->contentSize();
    setContentSize(eng::Sz(s.w * sprite_->scaleX(), s.h * sprite_->scaleY()));
    sprite_->setPosition(contentSize().w * 0.5f, contentSize().h * 0.5f);
}

}  // namespace comicscreatorv2
