#pragma once

#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "scenekit/PValue.h"

#include <string>
#include <vector>

namespace old {

class LevelHelperLoader;

// A parallax node: nodes registered with a ratio follow its movement, each by ratio x (how far the
// parallax node moved since the last application). The model is relative, so a registered node may also be
// moved by hand between frames. Registered nodes stay children of their own parents; the parallax node
// retains them while they are registered. It applies its movement once per frame while running, and at
// once when tick(0) is called.
class DocParallax : public eng::GraphNode {
public:
    // From a parallax dictionary ("UniqueName", "ContinuousScrolling", "Direction", "Speed" and, with a
    // loader, "Sprites": the document sprites to register, each {"SpriteName", "Ratio"}).
    static DocParallax* create(const kit::PValue& info, LevelHelperLoader* loader = nullptr);
    bool init(const kit::PValue& info, LevelHelperLoader* loader);
    using eng::GraphNode::init;
    ~DocParallax() override;

    const std::string& uniqueName() const { return uniqueName_; }
    bool continuousScrolling() const { return continuous_; }
    int direction() const { return direction_; }
    float speed() const { return speed_; }

    // Registers a node (again: updates its ratio). The node does not move now; it follows later movement.
    void addNode(eng::GraphNode* node, const eng::P2& ratio);
    bool isRegistered(const eng::GraphNode* node) const;
    std::vector<eng::GraphNode*> registeredNodes() const;
    // Unregisters `child`; detaches it as well only when it is this node's own child.
    void removeChild(eng::GraphNode* child, bool cleanup = true) override;
    using eng::GraphNode::removeChild;

    // Applies the movement since the last application to every registered node.
    void tick(float dt) override;
    void onEnter() override;
    void onExit() override;

private:
    struct Entry {
        eng::Ptr<eng::GraphNode> node;
        eng::P2 ratio;
    };

    std::string uniqueName_;
    bool continuous_ = false;
    int direction_ = 0;
    float speed_ = 0.f;
    std::vector<Entry> entries_;
    eng::P2 applied_;
};

}  // namespace old
