#pragma once

#include "host/HostListeners.h"
#include "webviews/CommonNativeWebView.h"
#include "webviews/CommonNativeWebViewDelegate.h"

class AvatarWebViewDelegate : public CommonNativeWebViewDelegate {};

// The avatar card's web view, which the profile screen places. Given a delegate it takes the avatar slot,
// and gives it back when it goes unless another card holds it by then.
class AvatarWebView : public CommonNativeWebView, public HostWebViewLoadListener {
public:
    static AvatarWebView* create();
    ~AvatarWebView() override;
    bool init() override;

    void setDelegate(AvatarWebViewDelegate* delegate);
    // Loads the card of the logged-in user with the session's token; false, and nothing loaded, for the
    // anonymous session or none.
    bool loadCurrentSessionAvatar();

    void onHostWebViewBeginLoad() override;
    void onHostWebViewEndLoad(bool success) override;

private:
    AvatarWebViewDelegate* delegate_ = nullptr;
};
