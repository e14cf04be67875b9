#pragma once

#include <functional>

#include "app/BaseLayer.h"
#include "engine/Ptr.h"
#include "ui/DialogDelegate.h"
#include "webviews/EditTarveloWebView.h"

class EditTarveloLayer;

class EditTarveloLayerDelegate {
public:
    virtual ~EditTarveloLayerDelegate() = default;
    virtual void onEditTarveloLayerFinish(EditTarveloLayer* layer, bool changes) = 0;
};

// The avatar editor over the screen that shows it: a dimmed background, a close button and the editor's
// page with the session's token, at 4:3 inside the window. It needs a logged-in user's session. Every way
// out (the page's close, the close button, the back key, a cancelled load, the error dialog) reports to
// the delegate once; without a delegate the layer removes itself.
class EditTarveloLayer : public BaseLayer, public EditTarveloWebViewDelegate, public DialogDelegate {
public:
    static constexpr float kEditAvatarAspectRatio = 1.3333f;

    static EditTarveloLayer* create();
    ~EditTarveloLayer() override;
    bool init() override;

    // The editor's size inside (window width − 100, window height − 50) at the editor's proportion.
    static eng::Sz editorSize(const eng::Sz& window);

    void setDelegate(EditTarveloLayerDelegate* delegate) { delegate_ = delegate; }
    // Without a delegate the editor takes itself away when it closes, then calls this (when set) with
    // whether the avatar changed: how a screen that opened it through the navigator hears of it.
    void setOnFinish(std::function<void(bool changes)> onFinish) { onFinish_ = std::move(onFinish); }
    void close();
    void onCloseSelected(eng::Counted* sender);
    void onLoadingCancelled(eng::Counted* sender);
    bool handleBackKeyExit() override;
    bool onLayerTouchBegan(eng::Pointer*, eng::PointerEvent*) override { return true; }

    void onEditFinished(bool changes) override;
    void onEditBeginLoad() override;
    void onEditFinishedLoad(bool success) override;
    void onDialogDismiss(Dialog* dialog) override;

    EditTarveloWebView* webView() const { return webView_.get(); }

private:
    void finish(bool changes);
    void dropWebView();

    EditTarveloLayerDelegate* delegate_ = nullptr;
    std::function<void(bool changes)> onFinish_;
    eng::Ptr<EditTarveloWebView> webView_;
    bool finished_ = false;
};
