#pragma once

#include "host/HostListeners.h"
#include "webviews/CommonNativeWebView.h"
#include "webviews/CommonNativeWebViewDelegate.h"

// The plain web view (the page viewer's). Its loads reach its delegate through the plain slot, which it
// fills when given a delegate and empties when it goes, unless another view has taken the slot since.
class NativeWebView : public CommonNativeWebView, public HostWebViewLoadListener {
public:
    static NativeWebView* create();
    ~NativeWebView() override;
    bool init() override;

    // Not owned; null empties the slot if this view holds it.
    void setDelegate(NativeWebViewDelegate* delegate);
    NativeWebViewDelegate* delegate() const { return delegate_; }

    void onHostWebViewBeginLoad() override;
    void onHostWebViewEndLoad(bool success) override;

private:
    NativeWebViewDelegate* delegate_ = nullptr;
};
