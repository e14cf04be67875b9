#pragma once

#include <string>

#include "app/BaseLayer.h"
#include "engine/Ptr.h"

namespace eng {
class Counted;
class TextNode;
}  // namespace eng
class CreditsContainer;

// The credits screen: the people who made the app, read from misc/credits.json, scrolling up from the
// middle of the screen for ever. A hidden sequence of taps on it unlocks the developer panel.
class AboutLayer : public BaseLayer {
public:
    static constexpr float kScrollSeconds = 25.f;
    static constexpr float kFadeSeconds = 1.f;
    static constexpr const char* kScrollKey = "AboutLayer::startCreditsScroll";

    static AboutLayer* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;

    void buildCreditsContainer();
    static eng::TextNode* buildSectionLabel(const std::string& text);
    static eng::TextNode* buildRoleLabel(const std::string& text);
    static eng::TextNode* buildNameLabel(const std::string& text);
    void startCreditsScroll();
    void onScrollCreditsFinished();
    void onClosePressed(eng::Counted* sender);
    bool onLayerTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) override;

    CreditsContainer* creditsContainer() const { return container_.get(); }

private:
    eng::Ptr<CreditsContainer> container_;
};
