#pragma once

#include <string>

#include "host/HostListeners.h"
#include "webviews/CommonNativeWebView.h"
#include "webviews/MMOWebViewDelegate.h"

// The online world's and the house's web view, without scrolling. Given a delegate it takes the game slot
// and the online-world slot, and gives each back when it goes unless another view holds it by then.
// Native calls count only from pages of the online world's web base.
class MMOWebView : public CommonNativeWebView, public HostGameWebViewListener, public HostMMOListener {
public:
    static MMOWebView* create();
    ~MMOWebView() override;
    bool init() override;

    // Not owned; null empties the slots this view holds.
    void setDelegate(MMOWebViewDelegate* delegate);
    MMOWebViewDelegate* delegate() const { return delegate_; }
    // Where native calls may come from (the online world's web base).
    void setTrustedBase(const std::string& base) { trustedBase_ = base; }
    // A lost connection; the page handles it itself.
    void handleDisconnection() {}

    void onHostWebViewBeginLoad() override;
    void onHostWebViewEndLoad(bool success) override;
    void onHostNativeCallFrom(const std::string& name, const std::string& json,
                              const std::string& pageUrl) override;
    void onHostCloseMMO() override;

private:
    MMOWebViewDelegate* delegate_ = nullptr;
    std::string trustedBase_;
};
