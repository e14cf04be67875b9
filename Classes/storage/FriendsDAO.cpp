/*
 * Stores the friends of a user and reads them back sorted by friend id. Writing goes through sets
 * of values keyed by column, while reading walks a cursor and builds records directly. The status
 * of a friend is neither written nor read here, so it keeps its default after a read.
 */
#include "storage/FriendsDAO.h"

#include <algorithm>

#include "storage/SQLCursor.h"

FriendsDAO::FriendsDAO(SQLDatabase* database) : AbstractTableDAO<FriendsTable>(database) {}

bool FriendsDAO::insertFriend(const FriendDTO& friendRecord) {
    if (!table_) {
        return false;
    }
    SQLValueSet values;
    values[table_->friendIdField] = friendRecord.friendId;
    values[table_->usernameField] = friendRecord.username;
    values[table_->typeField] = friendRecord.type;
    values[table_->accountIdField] = friendRecord.accountId;
    return table_->insert(true, values);
}

bool FriendsDAO::insertFriends(const std::vector<FriendDTO>& friends) {
    bool all = true;
    for (const FriendDTO& friendRecord : friends) {
        // The insert stands left of &&, so the remaining friends are still tried after a failure.
        all = insertFriend(friendRecord) && all;
    }
    return all;
}

bool FriendsDAO::deleteFriend(const std::string& username) {
    return table_ && table_->remove(SQLValue(table_->usernameField, username));
}

std::vector<FriendDTO> FriendsDAO::allFriends() const {
    std::vector<FriendDTO> friends;
    if (!table_) {
        return friends;
    }
    // Each row becomes a record at once, so the rows are read in place.
    SQLCursor cursor(*table_, true, {}, SQLValueSet());
    // Column positions are looked up once, before the loop, instead of again for each row.
    const int accountId = cursor.column(table_->accountIdField);
    const int friendId = cursor.column(table_->friendIdField);
    const int username = cursor.column(table_->usernameField);
    const int type = cursor.column(table_->typeField);
    while (cursor.next()) {
        FriendDTO friendRecord;
        friendRecord.accountId = static_cast<long>(cursor.getInt(accountId));
        friendRecord.friendId = static_cast<long>(cursor.getInt(friendId));
        friendRecord.username = cursor.getText(username);
        friendRecord.type = cursor.getText(type);
        friends.push_back(friendRecord);
    }
    // The loop also ends when reading fails. The rows gathered so far are then dropped, so a
    // caller gets the whole list or an empty one, not a part of it.
    if (!cursor.isDone()) {
        friends.clear();
        return friends;
    }
    std::sort(friends.begin(), friends.end(),
              [](const FriendDTO& a, const FriendDTO& b) { return a.friendId < b.friendId; });
    return friends;
}
