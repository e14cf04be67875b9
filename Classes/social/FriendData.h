#pragma once

#include "engine/Counted.h"

namespace eng {
class GraphNode;
}
#include "storage/FriendDTO.h"

// One friend as the user object of a grid item, so that a tap finds the friend it stands for.
class FriendData : public eng::Counted {
public:
    static FriendData* create(const FriendDTO& friendRecord);
    bool init(const FriendDTO& friendRecord);

    const FriendDTO& getFriend() const { return friend_; }
    // The item's FriendData, or null when it carries none.
    static FriendData* of(const eng::GraphNode* item);

private:
    FriendDTO friend_;
};
