/*
 * Asks the user to confirm a purchase by acting as its own yes/no delegate. init() hands this
 * object to the base dialog, which then takes its texts from the overrides here and reports its
 * clicks to them. Each click is passed on to the outer delegate, whose answer goes back to the
 * base.
 */
#include "economy/catalog/ConfirmCatalogBuyDialog.h"

#include "i18n/Localization.h"

ConfirmCatalogBuyDialog* ConfirmCatalogBuyDialog::create(ConfirmCatalogBuyDialogDelegate* delegate) {
    return eng::make<ConfirmCatalogBuyDialog>(delegate);
}

bool ConfirmCatalogBuyDialog::init(ConfirmCatalogBuyDialogDelegate* delegate) {
    // A null delegate has no liveness to ask for, so null is passed for both.
    delegate_ = WatchedPtr<ConfirmCatalogBuyDialogDelegate>(
        delegate, delegate != nullptr ? delegate->confirmBuyDelegateLiveness() : nullptr);
    return YesNoDialog::init(this);
}

bool ConfirmCatalogBuyDialog::onYesNoDialogClickYes(YesNoDialog*) {
    ConfirmCatalogBuyDialogDelegate* delegate = delegate_.get();
    // With no delegate left to ask, the answer is true, so the dialog still closes.
    return delegate == nullptr || delegate->onConfirmCatalogBuyDialogClickBuy(this);
}

bool ConfirmCatalogBuyDialog::onYesNoDialogClickNo(YesNoDialog*) {
    ConfirmCatalogBuyDialogDelegate* delegate = delegate_.get();
    return delegate == nullptr || delegate->onConfirmCatalogBuyDialogClickCancel(this);
}

std::string ConfirmCatalogBuyDialog::yesNoDialogMessageString(YesNoDialog*) {
    return Localization::getInstance()->getLocalizedText("¿Deseas adquirir este ítem?");
}

std::string ConfirmCatalogBuyDialog::yesNoDialogYesString(YesNoDialog*) {
    return Localization::getInstance()->getLocalizedText("Comprar");
}

std::string ConfirmCatalogBuyDialog::yesNoDialogNoString(YesNoDialog*) {
    return Localization::getInstance()->getLocalizedText("Cancelar");
}
