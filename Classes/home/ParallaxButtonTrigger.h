#pragma once

#include <vector>

#include "engine/Ptr.h"
#include "home/ParallaxTouchableTrigger.h"

// A hotspot that behaves as a button. With feedback, it is hit through its feedback nodes (the sprites it
// covers) and grows them while pressed; without, it is hit by its own rectangle and never scales.
class ParallaxButtonTrigger : public ParallaxTouchableTrigger {
public:
    static constexpr float kSelectedScale = 1.07f;

    static ParallaxButtonTrigger* create(eng::Counted* target, ParallaxTriggerHandler handler, int id,
                                         bool feedback);
    bool init(eng::Counted* target, ParallaxTriggerHandler handler, int id, bool feedback);
    using ParallaxTrigger::init;

    void select();
    void unselect();
    void onTouchBegan() override;
    void onTouchEnded(bool cancelled) override;

    // Ignored when feedback is disabled.
    void addFeedbackNode(eng::GraphNode* node);
    std::vector<eng::GraphNode*> getFeedbackNodes() const;
    bool isFeedbackEnabled() const { return _feedback; }

private:
    void setPressedScale(float scale);

    bool _feedback = false;
    std::vector<eng::Ptr<eng::GraphNode>> _feedbackNodes;
};
