/*
 * Builds a gate that asks for one of three icons and tells its delegate how the pick went. The
 * constructor fixes the kind and the right answer; init() then loads the localized names and the
 * document, which the placing of icons, question and check box relies on. A pick arrives in
 * onIconSelected(): the right one saves the check box and reports success, a wrong one shows the
 * failure message, whose closing comes back through onDialogDismiss(). In both cases the
 * delegate's answer decides whether the gate dismisses itself.
 */
#include "profile/ParentalControlDialog.h"

#include <random>

#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/controls/SwitchBarItem.h"
#include "engine/render/StrokeTextNode.h"
#include "i18n/Localization.h"
#include "profile/ParentalControlDialogDelegate.h"
#include "scenedoc/Placeholder.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "storage/AppSettings.h"
#include "ui/MessageDialog.h"
#include "ui/UIUtils.h"

namespace {

std::string localized(const char* text) {
    return Localization::getInstance()->getLocalizedText(text);
}

// The static lives inside the function, so it is built on first use; while it is empty,
// nextRandom() falls back to its own generator.
std::function<int()>& randomSource() {
    static std::function<int()> source;
    return source;
}

int nextRandom() {
    if (randomSource()) {
        return randomSource()();
    }
    static std::mt19937 generator{std::random_device{}()};
    // The mask drops the top bit, so the 32-bit value fits a non-negative int and the remainders
    // taken in the constructor can't be negative.
    return static_cast<int>(generator() & 0x7fffffffu);
}

// The check box's states: the first keeps the gate, the second hides it from now on.
constexpr size_t kKeepGate = 0;
constexpr size_t kHideGate = 1;

}  // namespace

ParentalControlDialog* ParentalControlDialog::create(int kind, ParentalControlDialogDelegate* delegate) {
    auto* gate = new ParentalControlDialog(kind, delegate);
    if (!gate->init()) {
        delete gate;
        return nullptr;
    }
    gate->autorelease();
    return gate;
}

// A kind other than colour or number, kControlTypeRandom included, is drawn by lot: even gives
// colours, odd gives numbers. Members initialise in the order they are declared, so a scripted
// source is asked for the kind first, if it is random, and then for the answer: 5 and 7 give a
// number gate with 7 % 3 = 1, the second icon.
ParentalControlDialog::ParentalControlDialog(int kind, ParentalControlDialogDelegate* delegate)
    : kind_(kind == kControlTypeColor || kind == kControlTypeNumber
                ? static_cast<ControlType>(kind)
                : static_cast<ControlType>(nextRandom() % 2)),
      rightAnswer_(nextRandom() % kChoices),
      delegate_(delegate) {
    _closable = false;
}

// The message is counted and may live on in another holder; clearing its delegate keeps it from
// calling a gate that is gone.
ParentalControlDialog::~ParentalControlDialog() {
    if (failure_) {
        failure_->setDelegate(nullptr);
    }
}

bool ParentalControlDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    settings_ = std::make_unique<AppSettings>();
    for (const char* name : {"amarillo", "verde", "rojo"}) {
        colors_.push_back(localized(name));
    }
    for (const char* name : {"uno", "dos", "tres"}) {
        numbers_.push_back(localized(name));
    }
    if (!loadFromLevelFile(kDocument)) {
        return false;
    }
    placeIcons();
    placeQuestion();
    placeHideBox();

    failure_ = MessageDialog::create(localized(kWrongText), kMessageDialogHorizontal2);
    if (failure_) {
        failure_->setDelegate(this);
    }
    return true;
}

void ParentalControlDialog::setRandomSource(std::function<int()> source) {
    randomSource() = std::move(source);
}

bool ParentalControlDialog::mustShowParentalControl() {
    return AppSettings().readSettingLong(AppSettings::kSettingParentalControl) != 0;
}

std::string ParentalControlDialog::answerName(int index) const {
    const std::vector<std::string>& names = kind_ == kControlTypeColor ? colors_ : numbers_;
    return index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)] : "";
}

void ParentalControlDialog::placeIcons() {
    old::LHLayer* main = loader()->layerWithUniqueName("MAIN_LAYER");
    const std::string prefix = kind_ == kControlTypeColor ? "ic_color_0" : "ic_number_0";
    for (int n = 1; n <= kChoices; ++n) {
        old::LHSprite* ph = loader()->spriteWithUniqueName("ic_placeholder_0" + std::to_string(n));
        old::LHSprite* normal =
            old::LHSprite::spriteWithName(prefix + std::to_string(n), kSheet, kSpriteDocument);
        old::LHSprite* pressed =
            old::LHSprite::spriteWithName(prefix + std::to_string(n), kSheet, kSpriteDocument);
        // A missing placeholder or picture leaves out that icon alone. Tags come from n, not from
        // the place in icons_, so the remaining icons still compare correctly with rightAnswer_.
        if (ph == nullptr || normal == nullptr || pressed == nullptr) {
            continue;
        }
        pressed->setScale(1.06f);
        eng::ImageBarItem* item = eng::ImageBarItem::create(normal, pressed);
        // The item puts its pictures at its corner; the pressed one grows about the icon's centre.
        const eng::Sz size = normal->contentSize();
        // The extra 6% is split between both sides: an icon 100 wide is drawn 106 wide, so it
        // moves 3 to the left.
        pressed->setPosition(-size.w * 0.03f, -size.h * 0.03f);
        item->setTag(n - 1);
        item->setAction(this, static_cast<eng::Handler>(&ParentalControlDialog::onIconSelected));
        item->setAnchor(eng::P2(0.f, 0.f));
        item->setPosition(0.f, 0.f);
        eng::ButtonBar* bar = eng::ButtonBar::create({item});
        bar->setContentSize(item->contentSize());
        icons_.emplace_back(item);
        UIUtils::replacePlaceholder(ph, bar, main, ph->anchor());
    }
}

void ParentalControlDialog::placeQuestion() {
    old::LHSprite* ph = loader()->spriteWithUniqueName("placeholder");
    old::LHLayer* main = loader()->layerWithUniqueName("MAIN_LAYER");
    const std::string text =
        localized(kind_ == kControlTypeColor ? "Selecciona el color" : "Selecciona el número") + " " +
        answerName(rightAnswer_) + " " + localized("para continuar.");
    question_ = UIUtils::labelTTF(text, 0, 50.f, 2, 1.f);
    if (!question_ || ph == nullptr) {
        return;
    }
    question_->setAlign(eng::HAlign::Center, eng::VAlign::Center);
    // As wide as the document allows; a question that needs two lines gets them rather than being cut,
    // and shrinks to its placeholder.
    question_->setBox(eng::Sz(loader()->gameWorldSize().w - 50.f, 0.f));
    UIUtils::scaleLabelToFit(question_.get(), Placeholder::frameOf(ph).size);
    UIUtils::replacePlaceholder(ph, question_.get(), main, eng::P2(0.5f, 0.5f));
}

void ParentalControlDialog::placeHideBox() {
    old::LHSprite* ph = loader()->spriteWithUniqueName("hide_placeholder");
    old::LHLayer* main = loader()->layerWithUniqueName("MAIN_LAYER");
    eng::StrokeTextNode* label = UIUtils::labelTTF(localized(kHideText), 0, 30.f, 2, 1.f);
    checkbox_ = UIUtils::checkboxToggle();
    if (ph == nullptr || label == nullptr || !checkbox_) {
        return;
    }
    checkbox_->setScale(0.6f);
    checkbox_->setAction(this, static_cast<eng::Handler>(&ParentalControlDialog::onHideSelected));
    const long setting = settings_->readSettingLong(AppSettings::kSettingParentalControl);
    // A setting of 0 means the gate is off, so the box starts on kHideGate; any other value starts
    // it on kKeepGate.
    checkbox_->setIndex(setting == 0 ? kHideGate : kKeepGate);

    // This is the unscaled width, though the box is drawn at 0.6. With a width of 100 the menu
    // runs from 50 to 110 and the label starts at 120, which leaves a gap of 10.
    const float boxWidth = checkbox_->contentSize().w;
    const float labelWidth = label->contentSize().w;
    const float labelHeight = label->contentSize().h;
    hideBox_ = eng::GraphNode::create();
    hideBox_->setContentSize(eng::Sz(boxWidth + 20.f + labelWidth, labelHeight));
    label->setAnchor(eng::P2(1.f, 0.5f));
    label->setPosition(boxWidth + 20.f + labelWidth, labelHeight * 0.5f - 5.f);
    hideBox_->addChild(label);

    eng::ButtonBar* menu = eng::ButtonBar::create();
    menu->setContentSize(eng::Sz(checkbox_->contentSize().w * checkbox_->scaleX(),
                                 checkbox_->contentSize().h * checkbox_->scaleY()));
    checkbox_->setAnchor(eng::P2(0.f, 0.f));
    checkbox_->setPosition(0.f, 0.f);
    menu->addItem(checkbox_.get());
    menu->setAnchor(eng::P2(0.f, 0.5f));
    menu->setPosition(boxWidth * 0.5f, labelHeight * 0.5f);
    hideBox_->addChild(menu);
    UIUtils::replacePlaceholder(ph, hideBox_.get(), main, eng::P2(0.5f, 0.5f));
}

void ParentalControlDialog::showHideParentalControlCheckbox(bool shown) {
    if (hideBox_) {
        hideBox_->setVisible(shown);
    }
}

void ParentalControlDialog::onIconSelected(eng::Counted* sender) {
    auto* item = dynamic_cast<eng::GraphNode*>(sender);
    if (item == nullptr) {
        return;
    }
    // Holds the gate for the length of the call, since the delegate or dismiss() may let go of the
    // last other reference.
    eng::Ptr<ParentalControlDialog> keep(this);
    if (item->tag() != rightAnswer_) {
        // A message that has a parent is already on screen, so further wrong taps don't show it a
        // second time.
        if (failure_ && failure_->parent() == nullptr) {
            failure_->show(this);
        }
        return;
    }
    if (checkbox_) {
        // Saved before the delegate is called, because its contract promises that the choice is
        // already written.
        settings_->setSettingLong(AppSettings::kSettingParentalControl,
                                  checkbox_->index() == kKeepGate ? 1 : 0);
    }
    if (delegate_ != nullptr && delegate_->onParentalControlSuccess(this)) {
        dismiss(true);
    }
}

void ParentalControlDialog::onHideSelected(eng::Counted* /*sender*/) {}

void ParentalControlDialog::onDialogDismiss(Dialog* dialog) {
    // Only the failure message counts here; without this test the closing of another dialog would
    // be reported as a wrong pick.
    if (dialog != failure_.get()) {
        return;
    }
    eng::Ptr<ParentalControlDialog> keep(this);
    if (delegate_ != nullptr && delegate_->onParentalControlWrong(this)) {
        dismiss(true);
    }
}
