#pragma once

#include "engine/GraphNode.h"
#include "engine/Ptr.h"

namespace eng {
class ImageNode;
class ImageRegion;
}  // namespace eng

// The read or unread letter of an inbox row: two pictures centred on the node, exactly one shown. The
// node is the size of the read picture; it starts unread.
class MessageReadIcon : public eng::GraphNode {
public:
    static MessageReadIcon* create(eng::ImageRegion* readFrame, eng::ImageRegion* unreadFrame);
    bool init(eng::ImageRegion* readFrame, eng::ImageRegion* unreadFrame);

    // True shows the read picture.
    void setMessageState(bool read);
    bool isRead() const { return read_; }

private:
    eng::Ptr<eng::ImageNode> readSprite_;
    eng::Ptr<eng::ImageNode> unreadSprite_;
    bool read_ = false;
};
