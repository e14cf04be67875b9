/*
 * Fills the base message dialog with one fixed text, looked up through Localization each time a
 * dialog initialises.
 */
#include "ui/NoConnectionDialog.h"

#include "i18n/Localization.h"

NoConnectionDialog* NoConnectionDialog::create() {
    return eng::make<NoConnectionDialog>();
}

bool NoConnectionDialog::init() {
    return MessageDialog::init(Localization::getInstance()->getLocalizedText(kMessage),
                               kMessageDialogHorizontal1);
}
