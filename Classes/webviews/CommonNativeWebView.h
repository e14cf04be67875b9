#pragma once

#include <memory>
#include <string>

#include "engine/GraphNode.h"
#include "host/HostWebView.h"

// A host web view as a node: the host view follows the node's visibility at once and its frame every
// time the node is drawn. The subclass makes the host view of its kind; without one every call does
// nothing.
class CommonNativeWebView : public eng::GraphNode {
public:
    void setVisible(bool visible) override;
    void visit(eng::RenderQueue& queue, const eng::Xform& parentWorld) override;

    // An address beginning with "assets" reaches the host with that prefix as "file:///android_asset".
    void updateURL(const std::string& url);
    void enableScroll(bool enabled);
    // Design points to host pixels: × frame-buffer height / design height.
    static eng::Sz toNativeWebViewSize(const eng::Sz& size);
    static float nativeScale();
    bool takeScreenshot() const { return false; }

    bool hasHostView() const { return view_ && view_->hasView(); }
    HostWebView* hostView() const { return view_.get(); }
    // The last frame sent to the host: x, y, width, height in pixels from the top left.
    const int* lastFrame() const { return frame_; }

protected:
    // False when the host gave no view.
    bool initWithKind(HostWebView::Kind kind, bool notFullScreen = false);

private:
    std::unique_ptr<HostWebView> view_;
    int frame_[4] = {-1, -1, -1, -1};
};
