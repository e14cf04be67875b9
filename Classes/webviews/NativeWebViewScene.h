#pragma once

#include <functional>
#include <memory>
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

    // The parental gate that runs before the page loads: the screen's opener gives it (the gate's dialog
    // belongs to a screen above this one). Run once, on the first entry, it answers through
    // onParentalControlSuccess or onParentalControlWrong, at once when no gate is needed or none can be
    // shown, later when its dialog is up; what it hands to holdParentalGate lives as long as the viewer.
    // Without one, entering behaves as a passed gate.
    using ParentalGate = std::function<void(NativeWebViewScene* viewer)>;
    void setParentalGate(ParentalGate gate) { parentalGate_ = std::move(gate); }
    void holdParentalGate(std::shared_ptr<void> held) { heldGate_ = std::move(held); }

    // The gate's answers: a passed gate adds the page and loads it, a failed one leaves the viewer.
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
    ParentalGate parentalGate_;
    std::shared_ptr<void> heldGate_;
    bool gateAsked_ = false;
};
