#pragma once

#include "engine/Counted.h"
#include "engine/GraphNode.h"
#include "engine/Motion.h"
#include "engine/Ptr.h"

// An entrance animation prepared before its node is visible and played when it is: prepareForAction()
// puts the node in the start state, runAction() plays getAction() and then afterAction().
class FutureAction : public eng::Counted {
public:
    virtual void afterAction() {}
    virtual bool init() { return true; }
    // A new motion each call; null when there is nothing to play.
    virtual eng::Motion* getAction() = 0;
    virtual void prepareForAction() {}

    void setNode(eng::GraphNode* node) { _node = node; }
    eng::GraphNode* node() const { return _node.get(); }
    // Plays the motion on the node (nothing without a node). The action stays alive until it has run.
    void runAction();
    void onActionFinished();

private:
    eng::Ptr<eng::GraphNode> _node;
};
