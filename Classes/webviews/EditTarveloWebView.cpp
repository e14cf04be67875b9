/*
 * Stands between the host's web view events and the editor's owner: load events and the page's
 * close call come in through a shared slot and go out as delegate calls. The delegate is a raw
 * pointer, so the owner passes null before it goes away.
 */
#include "webviews/EditTarveloWebView.h"

#include "engine/Counted.h"
#include "host/HostCallbacks.h"
#include "webviews/NativeCallParams.h"
#include "webviews/WebAddress.h"

EditTarveloWebView* EditTarveloWebView::create() {
    return eng::make<EditTarveloWebView>();
}

EditTarveloWebView::~EditTarveloWebView() {
    HostCallbacks::sharedInstance()->gameWebViewSlot().clear(this);
}

bool EditTarveloWebView::init() {
    if (!initWithKind(HostWebView::kProfile)) {
        return false;
    }
    enableScroll(false);
    return true;
}

void EditTarveloWebView::setDelegate(EditTarveloWebViewDelegate* delegate) {
    delegate_ = delegate;
    if (delegate) {
        HostCallbacks::sharedInstance()->gameWebViewSlot().set(this);
    } else {
        HostCallbacks::sharedInstance()->gameWebViewSlot().clear(this);
    }
}

void EditTarveloWebView::onHostWebViewBeginLoad() {
    if (delegate_) {
        delegate_->onEditBeginLoad();
    }
}

void EditTarveloWebView::onHostWebViewEndLoad(bool success) {
    if (delegate_) {
        delegate_->onEditFinishedLoad(success);
    }
}

void EditTarveloWebView::onHostNativeCallFrom(const std::string& name, const std::string& json,
                                              const std::string& pageUrl) {
    NativeCallParams::Pairs params;
    // Without a trusted base holding a scheme, belongsTo refuses each page, so setTrustedBase has
    // to come before the load.
    if (!delegate_ || name != "close" || !WebAddress::belongsTo(pageUrl, trustedBase_) ||
        !NativeCallParams::parse(json, params)) {
        return;
    }
    const std::string changes = NativeCallParams::value(params, "changes");
    // A JSON true arrives as "true" and a JSON 1 as "1"; an absent member reads as no changes.
    delegate_->onEditFinished(changes == "true" || changes == "1");
}
