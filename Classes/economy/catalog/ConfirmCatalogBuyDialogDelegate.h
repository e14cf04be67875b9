#pragma once

#include "ui/Liveness.h"

class ConfirmCatalogBuyDialog;

// The answers to "buy this item?"; each says whether the dialog closes.
class ConfirmCatalogBuyDialogDelegate {
public:
    virtual ~ConfirmCatalogBuyDialogDelegate() = default;
    virtual bool onConfirmCatalogBuyDialogClickBuy(ConfirmCatalogBuyDialog* dialog) = 0;
    virtual bool onConfirmCatalogBuyDialogClickCancel(ConfirmCatalogBuyDialog* dialog) = 0;

    const Liveness* confirmBuyDelegateLiveness() const { return &liveness_; }

private:
    Liveness liveness_;
};
