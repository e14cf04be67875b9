/*
 * Keeps a web view drawn by the host lined up with a scene node. Each visit turns the node's
 * rectangle into host pixels and sends it on if it differs from the last one. Visibility and
 * addresses go to the host directly, and calls made before initWithKind do not reach it.
 */
#include "webviews/CommonNativeWebView.h"

#include <cmath>

#include "engine/Stage.h"

bool CommonNativeWebView::initWithKind(HostWebView::Kind kind, bool notFullScreen) {
    if (!eng::GraphNode::init()) {
        return false;
    }
    view_ = std::make_unique<HostWebView>(kind, notFullScreen);
    return view_->hasView();
}

float CommonNativeWebView::nativeScale() {
    eng::Stage* stage = eng::Stage::instance();
    const float design = stage->windowSize().h;
    // A frame 1536 high over a design height of 768 gives 2. A design height of zero falls back to
    // 1 rather than dividing by it.
    return design > 0.f ? stage->viewport()->frameSize().h / design : 1.f;
}

eng::Sz CommonNativeWebView::toNativeWebViewSize(const eng::Sz& size) {
    const float f = nativeScale();
    return eng::Sz(size.w * f, size.h * f);
}

void CommonNativeWebView::setVisible(bool visible) {
    eng::GraphNode::setVisible(visible);
    if (view_) {
        view_->setVisible(visible);
    }
}

void CommonNativeWebView::visit(eng::RenderQueue& queue, const eng::Xform& parentWorld) {
    eng::GraphNode::visit(queue, parentWorld);
    if (!view_ || !view_->hasView()) {
        return;
    }
    const float f = nativeScale();
    const eng::P2 origin = toWorld(eng::P2(0.f, 0.f));
    const float w = contentSize().w * scaleX();
    const float h = contentSize().h * scaleY();
    const float windowH = eng::Stage::instance()->windowSize().h;
    // The scene measures y from the bottom and the host from the top, so the node's upper edge is
    // subtracted: window 768, origin 100, height 200 and factor 2 give (768 - 300) * 2 = 936.
    const int frame[4] = {static_cast<int>(origin.x * f), static_cast<int>((windowH - (origin.y + h)) * f),
                          static_cast<int>(w * f), static_cast<int>(h * f)};
    // The host hears of a frame only when it changes.
    if (std::equal(frame, frame + 4, frame_)) {
        return;
    }
    std::copy(frame, frame + 4, frame_);
    view_->setFrame(frame[0], frame[1], frame[2], frame[3]);
}

void CommonNativeWebView::updateURL(const std::string& url) {
    if (!view_) {
        return;
    }
    static const std::string kAssets = "assets";
    if (url.compare(0, kAssets.size(), kAssets) == 0) {
        view_->updateURL("file:///android_asset" + url.substr(kAssets.size()));
    } else {
        view_->updateURL(url);
    }
}

void CommonNativeWebView::enableScroll(bool enabled) {
    if (view_) {
        view_->enableScroll(enabled);
    }
}
