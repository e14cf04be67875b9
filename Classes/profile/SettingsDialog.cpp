/*
 * Builds the settings panel, with its title, a parental control switch and, when a session exists,
 * a button that starts a data synchronisation. The parental setting lives in the stored settings
 * and the switch only mirrors it: turning it on is immediate, while turning it off waits for the
 * gate dialog to report success. A synchronisation reports back through started, finished and
 * error callbacks, which drive a flag that also blocks dismissal. Touches are tested against the
 * two controls first and fall through to the base dialog when neither is hit.
 */
#include "profile/SettingsDialog.h"

#include <cmath>

#include "account/Session.h"
#include "account/SessionManager.h"
#include "app/LoadingLayer.h"
#include "engine/Pointer.h"
#include "engine/Stage.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/controls/SwitchBarItem.h"
#include "engine/render/StrokeTextNode.h"
#include "host/HostActivity.h"
#include "i18n/Localization.h"
#include "profile/ParentalControlDialog.h"
#include "scenekit/LHSprite.h"
#include "storage/AppSettings.h"
#include "sync/UserDataSynchronizer.h"
#include "ui/MessageDialog.h"
#include "ui/NoConnectionDialog.h"
#include "ui/UIUtils.h"

namespace {

std::string localized(const char* text) {
    return Localization::getInstance()->getLocalizedText(text);
}

// Builds the same label twice because the button takes one node for its normal state and another
// for its pressed state.
eng::ImageBarItem* labelledButton(int size, int color, const char* text, float fontSize, int stroke) {
    eng::StrokeTextNode* normal = UIUtils::labelTTF(localized(text), 0, fontSize, stroke, 1.f);
    eng::StrokeTextNode* pressed = UIUtils::labelTTF(localized(text), 0, fontSize, stroke, 1.f);
    return UIUtils::genericButton(size, color, normal, pressed);
}

}  // namespace

SettingsDialog* SettingsDialog::create() {
    return eng::make<SettingsDialog>();
}

SettingsDialog::SettingsDialog() {
    _closable = true;
}

SettingsDialog::~SettingsDialog() {
    // The gate was created with this dialog as its delegate, so the link is cut before the dialog
    // goes; an answer given later would otherwise reach a destroyed object.
    if (gate_) {
        gate_->setGateDelegate(nullptr);
    }
    // A run still going must not call back a dialog that is gone.
    if (Session* session = SessionManager::instance()->currentSession()) {
        if (UserDataSynchronizer* synchronizer = session->getSynchronizer()) {
            synchronizer->cancelSynchronization(this);
        }
    }
    // Destroyed in the middle of a run, the dialog still has the loading layer up that
    // onSynchronizerStarted showed, so it is taken down here.
    if (syncing_) {
        LoadingLayer::dismiss(false);
    }
}

bool SettingsDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    // Must exist before placeParentalControl, which reads the stored value to choose the first
    // position of the switch.
    settings_ = std::make_unique<AppSettings>();
    const eng::Sz window = eng::Stage::instance()->windowSize();
    const eng::P2 centre(window.w * 0.5f, window.h * 0.5f);
    background_ = old::LHSprite::spriteWithName("pop-up_horizontal_2", "popups", UIUtils::kUISheetDocument);
    if (!background_) {
        return false;
    }
    background_->setAnchor(eng::P2(0.5f, 0.5f));
    background_->setPosition(centre);
    contentLayer()->addChild(background_.get());
    const eng::Sz panel = background_->contentSize();
    if (eng::ImageBarItem* close = closeButton()) {
        close->setPosition(std::trunc(centre.x + panel.w * 0.5f), std::trunc(centre.y + panel.h * 0.5f));
        // An anchor above 1 pulls the button inward from the panel's top right corner: one 100
        // units wide and high ends 20 units left of the corner and 30 below it.
        close->setAnchor(eng::P2(1.2f, 1.3f));
        close->setZ(1);
    }

    if (old::LHSprite* title = old::LHSprite::spriteWithName("titulo_fondo_patitas", UIUtils::kUISheet,
                                                             UIUtils::kUISheetDocument)) {
        title->setAnchor(eng::P2(0.5f, 1.f));
        title->setPosition(panel.w * 0.5f, panel.h - 40.f);
        title->setScale(0.8f);
        background_->addChild(title);
        if (eng::StrokeTextNode* label = UIUtils::labelTTF(localized(kTitleText), 0, 80.f, 2, 2.f)) {
            label->setAnchor(eng::P2(0.f, 0.5f));
            label->setPosition(title->contentSize().w * 0.2f, title->contentSize().h * 0.5f);
            title->addChild(label);
        }
    }

    placeParentalControl();

    // Without a session syncButton_ stays null, and itemAt skips it.
    if (SessionManager::instance()->currentSession() != nullptr) {
        syncButton_ = labelledButton(UIUtils::kGenericButtonSizeBig, 3, kSyncText, 70.f, 3);
        if (syncButton_) {
            syncButton_->setScale(0.6f);
            syncButton_->setAnchor(eng::P2(0.5f, 0.5f));
            syncButton_->setPosition(panel.w * 0.5f, panel.h * 0.4f);
            syncButton_->setAction(this, static_cast<eng::Handler>(&SettingsDialog::onSynchronizeSelect));
            background_->addChild(syncButton_.get(), 1);
        }
    }
    return true;
}

void SettingsDialog::placeParentalControl() {
    const eng::Sz panel = background_->contentSize();
    const float rowY = panel.h * 0.62f;
    if (eng::StrokeTextNode* label = UIUtils::labelTTF(localized(kParentalControlText), 0, 50.f, 2, 3.f)) {
        label->setAnchor(eng::P2(0.f, 0.5f));
        label->setPosition(panel.w * 0.12f, rowY);
        background_->addChild(label, 1);
    }
    // Any value other than zero counts as on.
    const bool on = settings_->readSettingLong(AppSettings::kSettingParentalControl) != 0;
    parentalToggle_ = createToggleItem(on);
    if (parentalToggle_) {
        parentalToggle_->setScale(0.8f);
        parentalToggle_->setAnchor(eng::P2(0.5f, 0.5f));
        parentalToggle_->setPosition(panel.w * 0.75f, rowY);
        parentalToggle_->setAction(this, static_cast<eng::Handler>(&SettingsDialog::onChangeParentalControl));
        background_->addChild(parentalToggle_.get(), 1);
    }
}

eng::SwitchBarItem* SettingsDialog::createToggleItem(bool on) {
    eng::ImageBarItem* yes = labelledButton(UIUtils::kGenericButtonSizeSmall, 0, "Sí", 60.f, 4);
    eng::ImageBarItem* no = labelledButton(UIUtils::kGenericButtonSizeSmall, 2, "No", 60.f, 4);
    // With either face missing there is no switch; placeParentalControl then leaves the label
    // alone in its row, and the other methods test parentalToggle_ before using it.
    if (yes == nullptr || no == nullptr) {
        return nullptr;
    }
    // The order of the faces must agree with kSwitchOn and kSwitchOff, which are used as indices
    // into this list.
    eng::SwitchBarItem* toggle = eng::SwitchBarItem::create({yes, no});
    toggle->setIndex(on ? kSwitchOn : kSwitchOff);
    return toggle;
}

// Refuses to close during a run, so the dialog stays until the finished or error callback clears
// syncing_.
bool SettingsDialog::canDismiss() {
    return !syncing_ && Dialog::canDismiss();
}

// --- synchronising ----------------------------------------------------------------------------------

void SettingsDialog::onSynchronizeSelect(eng::Counted* /*sender*/) {
    if (!HostActivity::isConnectionAvailable()) {
        if (NoConnectionDialog* dialog = NoConnectionDialog::create()) {
            dialog->show(this);
        }
        return;
    }
    Session* session = SessionManager::instance()->currentSession();
    if (session == nullptr || session->isAnonymousSession() || session->getSynchronizer() == nullptr) {
        return;
    }
    // Nothing is shown here; the loading layer appears when the synchronizer calls
    // onSynchronizerStarted.
    session->getSynchronizer()->synchronize(this);
}

void SettingsDialog::onSynchronizerStarted(UserDataSynchronizer* /*synchronizer*/) {
    syncing_ = true;
    LoadingLayer::show(this, false, "");
}

void SettingsDialog::onSynchronizerFinished(UserDataSynchronizer* /*synchronizer*/) {
    syncing_ = false;
    LoadingLayer::dismiss(true);
}

void SettingsDialog::onSynchronizerError(UserDataSynchronizer* /*synchronizer*/) {
    // Cleared first so the dialog can be dismissed again, and the loading layer goes before the
    // message is put over the dialog.
    syncing_ = false;
    LoadingLayer::dismiss(true);
    if (MessageDialog* message =
            MessageDialog::create(localized(kSyncErrorText), kMessageDialogHorizontal2)) {
        message->show(this);
    }
}

// --- parental control ---------------------------------------------------------------------------------

void SettingsDialog::onChangeParentalControl(eng::Counted* /*sender*/) {
    // The decision comes from the stored setting, not from the face the switch shows. From 0 it
    // goes straight to 1; from any other value nothing is written until the gate answers.
    if (settings_->readSettingLong(AppSettings::kSettingParentalControl) == 0) {
        settings_->setSettingLong(AppSettings::kSettingParentalControl, 1);
        if (parentalToggle_) {
            parentalToggle_->setIndex(kSwitchOn);
        }
        return;
    }
    // Switching the gate off is itself behind the gate.
    if (gate_) {
        // An earlier gate is detached before it is replaced, so a late answer from it cannot
        // change the setting.
        gate_->setGateDelegate(nullptr);
    }
    gate_ = ParentalControlDialog::create(ParentalControlDialog::kControlTypeRandom, this);
    if (!gate_) {
        // With no gate to pass, the setting stays on and the switch is put back to match it.
        if (parentalToggle_) {
            parentalToggle_->setIndex(kSwitchOn);
        }
        return;
    }
    gate_->showHideParentalControlCheckbox(false);
    gate_->show(this);
}

bool SettingsDialog::onParentalControlSuccess(ParentalControlDialog* /*gate*/) {
    // The only place in this dialog that stores 0.
    settings_->setSettingLong(AppSettings::kSettingParentalControl, 0);
    if (parentalToggle_) {
        parentalToggle_->setIndex(kSwitchOff);
    }
    return true;
}

bool SettingsDialog::onParentalControlWrong(ParentalControlDialog* /*gate*/) {
    // The setting was never changed while the gate was open, so only the switch needs restoring.
    if (parentalToggle_) {
        parentalToggle_->setIndex(kSwitchOn);
    }
    return true;
}

// --- touches ------------------------------------------------------------------------------------------

eng::BarItem* SettingsDialog::itemAt(eng::Pointer* touch) const {
    // The cast gives both entries the same pointer type, which the braced list needs.
    for (eng::BarItem* item : {syncButton_.get(), static_cast<eng::BarItem*>(parentalToggle_.get())}) {
        if (item == nullptr || !item->visible() || item->parent() == nullptr) {
            continue;
        }
        // hitRect is in the coordinates of the item's parent, so the touch is converted to that
        // space first; this is why an item without a parent is skipped above.
        if (item->hitRect().contains(item->parent()->fromWorld(touch->location()))) {
            return item;
        }
    }
    return nullptr;
}

bool SettingsDialog::onDialogTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) {
    if (eng::BarItem* item = itemAt(touch)) {
        pressed_ = item;
        item->select();
        return true;
    }
    return Dialog::onDialogTouchBegan(touch, event);
}

void SettingsDialog::onDialogTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) {
    if (!pressed_) {
        Dialog::onDialogTouchMoved(touch, event);
        return;
    }
    const eng::P2 moved = touch->location() - touch->start();
    // The distance is a straight line from where the touch began, so 3 across and 4 up counts as
    // 5. Past the limit the press is dropped, and sliding back does not restore it.
    if (std::hypot(moved.x, moved.y) > kPressSlop) {
        pressed_->unselect();
        pressed_ = nullptr;
    }
}

void SettingsDialog::onDialogTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) {
    if (!pressed_) {
        Dialog::onDialogTouchEnded(touch, event);
        return;
    }
    eng::Ptr<eng::BarItem> item = pressed_;
    pressed_ = nullptr;
    // The action may lead to this dialog being released, so local references keep both it and the
    // item alive until activate returns. pressed_ is already cleared by then, leaving no stale
    // press behind.
    eng::Ptr<SettingsDialog> keep(this);
    item->unselect();
    item->activate();
}

void SettingsDialog::onDialogTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) {
    if (!pressed_) {
        Dialog::onDialogTouchCancelled(touch, event);
        return;
    }
    // A cancelled touch removes the highlight without running the item's action.
    pressed_->unselect();
    pressed_ = nullptr;
}
