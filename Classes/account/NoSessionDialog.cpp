/*
 * Fills a message dialog with the shared no-session text, so callers supply neither text nor type.
 */
#include "account/NoSessionDialog.h"

#include "i18n/CommonTexts.h"

NoSessionDialog* NoSessionDialog::create() {
    return eng::make<NoSessionDialog>();
}

bool NoSessionDialog::init() {
    return MessageDialog::init(CommonTexts::noSessionAccessMessage(), kMessageDialogHorizontal1);
}
