/*
 * Keeps the process-wide presenter as a plain, unowned pointer and falls back to a static
 * do-nothing presenter while it is null.
 */
#include "account/AccountPresenter.h"

namespace {

AccountPresenter* silentPresenter() {
    static AccountPresenter presenter;
    return &presenter;
}

AccountPresenter* gPresenter = nullptr;

}  // namespace

AccountPresenter* AccountPresenter::shared() {
    return gPresenter != nullptr ? gPresenter : silentPresenter();
}

void AccountPresenter::setShared(AccountPresenter* presenter) {
    gPresenter = presenter;
}
