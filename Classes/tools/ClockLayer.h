#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Plane.h"
#include "engine/Ptr.h"

namespace eng {
class SwitchBarItem;
class TextNode;
}  // namespace eng
namespace old {
class CustomLHLoader;
}

// The clock tool: the device's local hour and minute every frame, a blinking colon, and the week's
// letters (Sunday first) with today's in green. The alarm parts are made hidden and do nothing.
class ClockLayer : public eng::Plane {
public:
    static constexpr const char* kDocument = "levels/tools_clock.plhs";

    static ClockLayer* create();
    ClockLayer();
    ~ClockLayer() override;
    bool init() override;

    void tick(float dt) override;
    // The local time the clock shows; localtime of the wall clock unless replaced (tests).
    void setTimeSource(std::function<std::tm()> source) { timeSource_ = std::move(source); }

    eng::TextNode* hoursLabel() const { return hours_.get(); }
    eng::TextNode* minutesLabel() const { return minutes_.get(); }
    eng::TextNode* divider() const { return divider_.get(); }
    const std::vector<eng::Ptr<eng::SwitchBarItem>>& dayToggles() const { return days_; }

private:
    std::unique_ptr<old::CustomLHLoader> loader_;
    eng::Ptr<eng::TextNode> hours_;
    eng::Ptr<eng::TextNode> minutes_;
    eng::Ptr<eng::TextNode> divider_;
    std::vector<eng::Ptr<eng::SwitchBarItem>> days_;
    std::function<std::tm()> timeSource_;
};
