/*
 * Copies a friend record into a counted object and recovers it from a node by checked cast, giving
 * null for other user objects.
 */
#include "social/FriendData.h"

#include "engine/GraphNode.h"

FriendData* FriendData::create(const FriendDTO& friendRecord) {
    return eng::make<FriendData>(friendRecord);
}

bool FriendData::init(const FriendDTO& friendRecord) {
    friend_ = friendRecord;
    return true;
}

FriendData* FriendData::of(const eng::GraphNode* item) {
    return item != nullptr ? dynamic_cast<FriendData*>(item->userObject()) : nullptr;
}
