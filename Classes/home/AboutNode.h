#pragma once

#include "engine/GraphNode.h"
#include "engine/Ptr.h"

namespace eng {
class PointerListener;
}
class AboutNodeDelegate;

// The home's "Créditos" tab at the bottom of the window: it rises into view when the world nears its
// right end and sinks away otherwise. A touch that begins on it while it is shown is its own.
class AboutNode : public eng::GraphNode {
public:
    static constexpr const char* kPicture = "about_container.png";
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kScale = 0.8f;

    static AboutNode* create();
    AboutNode();
    ~AboutNode() override;
    bool init() override;

    // Not owned.
    void setDelegate(AboutNodeDelegate* delegate) { delegate_ = delegate; }
    void show(bool animated);
    void hide(bool animated);
    void onHideAnimationFinished();
    bool isShown() const { return shown_; }

    void onEnter() override;
    void onExit() override;

private:
    AboutNodeDelegate* delegate_ = nullptr;
    eng::Ptr<eng::PointerListener> listener_;
    bool shown_ = true;
};
