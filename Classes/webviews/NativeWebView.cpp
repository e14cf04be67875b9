/*
 * Connects the host's plain load events to a delegate held as a raw pointer; the view sits in the
 * shared slot while it has a delegate, and its destructor clears it from there.
 */
#include "webviews/NativeWebView.h"

#include "engine/Counted.h"
#include "host/HostCallbacks.h"

NativeWebView* NativeWebView::create() {
    return eng::make<NativeWebView>();
}

NativeWebView::~NativeWebView() {
    HostCallbacks::sharedInstance()->plainWebViewSlot().clear(this);
}

bool NativeWebView::init() {
    return initWithKind(HostWebView::kNormal);
}

// Call it with null before the delegate is destroyed, since load events go straight to this
// pointer.
void NativeWebView::setDelegate(NativeWebViewDelegate* delegate) {
    delegate_ = delegate;
    if (delegate) {
        HostCallbacks::sharedInstance()->plainWebViewSlot().set(this);
    } else {
        HostCallbacks::sharedInstance()->plainWebViewSlot().clear(this);
    }
}

void NativeWebView::onHostWebViewBeginLoad() {
    if (delegate_) {
        delegate_->onBeginLoad();
    }
}

void NativeWebView::onHostWebViewEndLoad(bool success) {
    if (delegate_) {
        delegate_->onEndLoad(success);
    }
}
