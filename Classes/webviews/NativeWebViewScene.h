#pragma once

#include <string>

#include "app/BaseLayer.h"
#include "engine/Ptr.h"
#include "engine/render/TextNode.h"
#include "ui/DialogDelegate.h"
#include "webviews/NativeWebView.h"

// The plain page viewer: a light page under a top bar with the logo and a "Volver" button, showing
// "CARGANDO..." while its page loads. A failed load replaces the page with an error dialog whose closing
// leaves the viewer.
class NativeWebViewScene : public BaseLayer, public NativeWebViewDelegate, public DialogDelegate {
public:
    static NativeWebViewScene* create(const std::string& url);
    ~NativeWebViewScene() override;
    bool init(const std::string& url);
    using BaseLayer::init;

    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // The parental gate's answers. The gate's own dialog is not part of the app yet, so entering
    // behaves as a passed gate.
    void onParentalControlSuccess();
    void onParentalControlWrong();

    void onBeginLoad() override;
    void onEndLoad(bool success) override;
    void onDialogDismiss(Dialog* dialog) override;
    void onCloseSelected(eng::Counted* sender);

    const std::string& url() const { return url_; }
    NativeWebView* webView() const { return webView_.get(); }
    bool loadingShown() const;

private:
    std::string url_;
    eng::Ptr<NativeWebView> webView_;
    eng::Ptr<eng::TextNode> loadingLabel_;
    bool loaded_ = false;
};
