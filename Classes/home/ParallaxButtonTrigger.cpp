/*
 * Scales itself and its feedback nodes on press and release, and calls the target after a release
 * that was not cancelled.
 */
#include "home/ParallaxButtonTrigger.h"

ParallaxButtonTrigger* ParallaxButtonTrigger::create(eng::Counted* target, ParallaxTriggerHandler handler,
                                                     int id, bool feedback) {
    return eng::make<ParallaxButtonTrigger>(target, handler, id, feedback);
}

bool ParallaxButtonTrigger::init(eng::Counted* target, ParallaxTriggerHandler handler, int id,
                                 bool feedback) {
    if (!ParallaxTrigger::init(target, handler, id)) {
        return false;
    }
    _feedback = feedback;
    return true;
}

void ParallaxButtonTrigger::setPressedScale(float scale) {
    if (!_feedback) {
        return;
    }
    // The scale is set, not multiplied: a press gives 1.07 and a release 1, whatever the nodes had
    // before.
    setScale(scale);
    for (const auto& node : _feedbackNodes) {
        node->setScale(scale);
    }
}

void ParallaxButtonTrigger::select() {
    setPressedScale(kSelectedScale);
}

void ParallaxButtonTrigger::unselect() {
    setPressedScale(1.f);
}

void ParallaxButtonTrigger::onTouchBegan() {
    select();
}

void ParallaxButtonTrigger::onTouchEnded(bool cancelled) {
    // Runs for cancelled touches too, or the button would stay enlarged, and before execute(),
    // whose target may drop this trigger.
    unselect();
    if (!cancelled) {
        execute();
    }
}

void ParallaxButtonTrigger::addFeedbackNode(eng::GraphNode* node) {
    if (_feedback && node != nullptr) {
        _feedbackNodes.emplace_back(node);
    }
}

std::vector<eng::GraphNode*> ParallaxButtonTrigger::getFeedbackNodes() const {
    // The trigger keeps the references; the returned raw pointers add none of their own.
    std::vector<eng::GraphNode*> nodes;
    nodes.reserve(_feedbackNodes.size());
    for (const auto& node : _feedbackNodes) {
        nodes.push_back(node.get());
    }
    return nodes;
}
