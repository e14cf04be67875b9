/*
 * Declares the purchase confirmation, a yes/no dialog that supplies its own texts and forwards the
 * two answers to a separate delegate.
 */
#pragma once

#include <string>

#include "economy/catalog/ConfirmCatalogBuyDialogDelegate.h"
#include "ui/Liveness.h"
#include "ui/YesNoDialog.h"
#include "ui/YesNoDialogDelegate.h"

// "Do you want this item?" with Buy and Cancel. The item travels as the dialog's user object.
class ConfirmCatalogBuyDialog : public YesNoDialog, private YesNoDialogDelegate {
public:
    static constexpr const char* kMessage = "¿Deseas adquirir este ítem?";
    static constexpr const char* kBuyText = "Comprar";
    static constexpr const char* kCancelText = "Cancelar";

    static ConfirmCatalogBuyDialog* create(ConfirmCatalogBuyDialogDelegate* delegate);
    // This overload would hide the base class's init functions, so the using declaration below
    // brings them back.
    bool init(ConfirmCatalogBuyDialogDelegate* delegate);
    using YesNoDialog::init;

private:
    // The delegate base is private: only the class itself can pass this as a YesNoDialogDelegate,
    // as init() does.
    bool onYesNoDialogClickYes(YesNoDialog* dialog) override;
    bool onYesNoDialogClickNo(YesNoDialog* dialog) override;
    std::string yesNoDialogMessageString(YesNoDialog* dialog) override;
    std::string yesNoDialogYesString(YesNoDialog* dialog) override;
    std::string yesNoDialogNoString(YesNoDialog* dialog) override;

    WatchedPtr<ConfirmCatalogBuyDialogDelegate> delegate_;
};
