#include "storage/FriendsDAO.h"

#include <algorithm>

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
        all = insertFriend(friendRecord) && all;
    }
    return all;
}

bool FriendsDAO::deleteFriend(const std::string& username) {
    return table_ && table_->remove(SQLValue(table_->usernameField, username));
}

std::vector<FriendDTO> FriendsDAO::allFriends() const {
    std::vector<FriendDTO> friends;
    std::vector<SQLValueSet> rows;
    if (!table_ || !table_->select(true, rows)) {
        return friends;
    }
    for (SQLValueSet& row : rows) {
        FriendDTO friendRecord;
        friendRecord.accountId = static_cast<long>(row[table_->accountIdField].getInt());
        friendRecord.friendId = static_cast<long>(row[table_->friendIdField].getInt());
        friendRecord.username = row[table_->usernameField].getText();
        friendRecord.type = row[table_->typeField].getText();
        friends.push_back(friendRecord);
    }
    std::sort(friends.begin(), friends.end(),
              [](const FriendDTO& a, const FriendDTO& b) { return a.friendId < b.friendId; });
    return friends;
}
