#pragma once

#include <vector>

#include "engine/Plane.h"
#include "engine/PointerListener.h"
#include "engine/Ptr.h"

namespace eng {
class Pointer;
class PointerEvent;
class PointerListener;
}  // namespace eng

namespace comicscreatorv2 {

class FormatsLayerDelegate;

// The layout chooser of a new comic: the seven layouts as little pages in three staggered rows. It takes
// every touch while shown; a layout is chosen when the finger lifts on the item it went down on.
class FormatsLayer : public eng::Plane {
public:
    static FormatsLayer* create(FormatsLayerDelegate* delegate);
    using eng::Plane::init;
    bool init(FormatsLayerDelegate* delegate);

    const std::vector<eng::Ptr<eng::GraphNode>>& items() const { return items_; }
    void onEnter() override;
    void onExit() override;

private:
    eng::GraphNode* itemAt(const eng::P2& world) const;

    std::vector<eng::Ptr<eng::GraphNode>> items_;
    eng::GraphNode* pressed_ = nullptr;
    FormatsLayerDelegate* delegate_ = nullptr;
    eng::Ptr<eng::PointerListener> listener_;
};

}  // namespace comicscreatorv2
