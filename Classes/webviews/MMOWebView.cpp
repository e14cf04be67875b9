/*
 * Passes the host's events for the online world's page on to one delegate. Load and native-call
 * events belong to the game slot and the close event to the online-world slot, so both slots are
 * filled and cleared together. With no delegate, the events are dropped.
 */
#include "webviews/MMOWebView.h"

#include "engine/Counted.h"
#include "host/HostCallbacks.h"
#include "webviews/WebAddress.h"

MMOWebView* MMOWebView::create() {
    return eng::make<MMOWebView>();
}

MMOWebView::~MMOWebView() {
    HostCallbacks* cb = HostCallbacks::sharedInstance();
    cb->gameWebViewSlot().clear(this);
    cb->mmoSlot().clear(this);
}

bool MMOWebView::init() {
    if (!initWithKind(HostWebView::kMMO)) {
        return false;
    }
    enableScroll(false);
    return true;
}

// The slots are set again on each non-null delegate, so the view that was given a delegate last
// receives the events.
void MMOWebView::setDelegate(MMOWebViewDelegate* delegate) {
    delegate_ = delegate;
    HostCallbacks* cb = HostCallbacks::sharedInstance();
    if (delegate) {
        cb->gameWebViewSlot().set(this);
        cb->mmoSlot().set(this);
    } else {
        cb->gameWebViewSlot().clear(this);
        cb->mmoSlot().clear(this);
    }
}

void MMOWebView::onHostWebViewBeginLoad() {
    if (delegate_) {
        delegate_->onBeginLoad();
    }
}

void MMOWebView::onHostWebViewEndLoad(bool success) {
    if (delegate_) {
        delegate_->onEndLoad(success);
    }
}

void MMOWebView::onHostNativeCallFrom(const std::string& name, const std::string& json,
                                      const std::string& pageUrl) {
    // A page of another origin (an advert, a link followed away) must not drive the app.
    if (!delegate_ || !WebAddress::belongsTo(pageUrl, trustedBase_)) {
        return;
    }
    NativeCallParams::Pairs params;
    // A call whose JSON can't be parsed is dropped whole; one without "params" still reaches the
    // delegate, with an empty list.
    if (NativeCallParams::parse(json, params)) {
        delegate_->onNativeCall(name, params);
    }
}

void MMOWebView::onHostCloseMMO() {
    if (delegate_) {
        delegate_->onCloseFromNative();
    }
}
