#pragma once

#include <string>

#include "host/HostListeners.h"
#include "webviews/CommonNativeWebView.h"

class EditTarveloWebViewDelegate {
public:
    virtual ~EditTarveloWebViewDelegate() = default;
    virtual void onEditFinished(bool /*changes*/) {}
    virtual void onEditBeginLoad() {}
    virtual void onEditFinishedLoad(bool /*success*/) {}
};

// The avatar editor's web view, without scrolling. Given a delegate it takes the game slot, and gives it
// back when it goes unless another view holds it by then. The page's "close" call counts only from the
// online world's web base: "changes" "true" or "1" means changes, anything else none.
class EditTarveloWebView : public CommonNativeWebView, public HostGameWebViewListener {
public:
    static EditTarveloWebView* create();
    ~EditTarveloWebView() override;
    bool init() override;

    void setDelegate(EditTarveloWebViewDelegate* delegate);
    void setTrustedBase(const std::string& base) { trustedBase_ = base; }

    void onHostWebViewBeginLoad() override;
    void onHostWebViewEndLoad(bool success) override;
    void onHostNativeCallFrom(const std::string& name, const std::string& json,
                              const std::string& pageUrl) override;

private:
    EditTarveloWebViewDelegate* delegate_ = nullptr;
    std::string trustedBase_;
};
