#pragma once

#include <string>
#include <vector>

#include "storage/AbstractTableDAO.h"
#include "storage/FriendDTO.h"
#include "storage/FriendsTable.h"

// The user's friends, on the session's connection to the user database.
class FriendsDAO : public AbstractTableDAO<FriendsTable> {
public:
    explicit FriendsDAO(SQLDatabase* database);

    bool insertFriend(const FriendDTO& friendRecord);
    // Writes every friend, going on after a failure; true only when all were written.
    bool insertFriends(const std::vector<FriendDTO>& friends);
    bool deleteFriend(const std::string& username);
    // Ascending friendId; the status is not stored, so every friend reads back offline.
    std::vector<FriendDTO> allFriends() const;
};
