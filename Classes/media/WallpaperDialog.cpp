/*
 * Adds one button to the large-picture dialog, whose text and effect follow the action given at
 * creation. A press runs the matching handler, which tells the delegate first and dismisses the
 * dialog afterwards. create must set the action before init, because init builds the button from
 * it.
 */
#include "media/WallpaperDialog.h"

#include "engine/Ptr.h"
#include "engine/Stage.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/StrokeTextNode.h"
#include "host/AndroidUtils.h"
#include "i18n/Localization.h"
#include "media/WallpaperDialogDelegate.h"
#include "ui/UIUtils.h"

WallpaperDialog* WallpaperDialog::create(eng::GraphNode* picture, const std::string& fullPicturePath,
                                         int action, WallpaperDialogDelegate* delegate) {
    auto* dialog = new WallpaperDialog();
    dialog->path_ = fullPicturePath;
    // Any value but kActionBuy becomes kActionApply, so 0 or 7 gives an apply button.
    dialog->action_ = action == kActionBuy ? kActionBuy : kActionApply;
    if (!dialog->init(picture)) {
        dialog->release();
        return nullptr;
    }
    // The same delegate is kept twice: the base class holds it as the link that tells whether it
    // is still there, this class as the type with the wallpaper callbacks.
    dialog->wallpaperDelegate_ = delegate;
    dialog->setDelegate(delegate);
    dialog->autorelease();
    return dialog;
}

bool WallpaperDialog::init(eng::GraphNode* picture) {
    if (!ImageDialog::init(picture)) {
        return false;
    }
    const bool apply = action_ == kActionApply;
    const std::string text = Localization::getInstance()->getLocalizedText(apply ? kApplyText : kBuyText);
    eng::GraphNode* label = UIUtils::labelTTF(text, UIUtils::kLabelFontLondrina, 50.f, apply ? 6 : 5, 1.f);
    eng::GraphNode* pressed =
        UIUtils::labelTTF(text, UIUtils::kLabelFontLondrina, 50.f, apply ? 6 : 5, apply ? 0.f : 1.f);
    eng::ImageBarItem* button = UIUtils::genericButton(1, apply ? 0 : 2, label, pressed);
    if (button == nullptr) {
        return false;
    }
    button->setAction([this, apply](eng::BarItem* sender) {
        if (apply) {
            onApplySelected(sender);
        } else {
            onBuySelected(sender);
        }
    });
    menu_ = eng::ButtonBar::create({button});
    const float buttonH = button->contentSize().h;
    addButtonBar(menu_, buttonH);
    return true;
}

WallpaperDialogDelegate* WallpaperDialog::wallpaperDelegate() const {
    // The delegate link says whether the screen that asked is still there.
    return delegate() != nullptr ? wallpaperDelegate_ : nullptr;
}

bool WallpaperDialog::applyWallpaper() {
    return AndroidUtils::setWallpaper(path_);
}

void WallpaperDialog::onApplySelected(eng::BarItem* /*sender*/) {
    eng::Ptr<WallpaperDialog> keep(this);
    applyWallpaper();
    if (WallpaperDialogDelegate* target = wallpaperDelegate()) {
        target->onWallpaperApplied(this);
    }
    dismiss(true);
}

void WallpaperDialog::onBuySelected(eng::BarItem* /*sender*/) {
    // The delegate may drop the dialog and dismiss runs after it, so a reference is held. The
    // delegate is called while the dialog still carries its user object, which the gallery reads
    // to learn what to buy.
    eng::Ptr<WallpaperDialog> keep(this);
    if (WallpaperDialogDelegate* target = wallpaperDelegate()) {
        target->onWallpaperBuy(this);
    }
    dismiss(true);
}
