/*
 * Keeps the list of known users and hands out UserDAO handles on their rows. A handle carries the
 * user name and not the row's values, so the listing methods query for names and build handles
 * from them. Profile data is written here, while the token, session date and cached password are
 * written through the handles.
 */
#include "storage/UsersDAO.h"

#include "storage/Constants.h"
#include "storage/SQLQueryBuilder.h"

UsersDAO::UsersDAO() : AbstractTableDAO<UsersTable>(DatabaseFiles::appDatabaseName()) {}

UsersDAO::UsersDAO(SQLDatabase* database) : AbstractTableDAO<UsersTable>(database) {}

// Leaves the user name out: insertUser adds it as a value, whereas updateUser uses it as the key
// of the row. Needs a non-null table_.
SQLValueSet UsersDAO::profileValues(const ProfileDTO& profile) const {
    SQLValueSet values;
    values[table_->onlineField] = profile.status.online;
    values[table_->worldField] = profile.status.world;
    values[table_->gemsField] = profile.monetization.gems;
    values[table_->coinsField] = profile.monetization.coins;
    return values;
}

bool UsersDAO::insertUser(const ProfileDTO& profile) {
    if (!table_) {
        return false;
    }
    SQLValueSet values = profileValues(profile);
    values[table_->usernameField] = profile.username;
    return table_->insert(true, values);
}

bool UsersDAO::updateUser(const ProfileDTO& profile) {
    if (!table_) {
        return false;
    }
    SQLValueSet keys;
    keys[table_->usernameField] = profile.username;
    return table_->update(keys, profileValues(profile));
}

bool UsersDAO::deleteUser(const std::string& username) {
    return table_ && table_->remove(SQLValue(table_->usernameField, username));
}

bool UsersDAO::deleteUser(const ProfileDTO& profile) {
    return deleteUser(profile.username);
}

UserDAO UsersDAO::handle(const std::string& username) const {
    // The handle shares the table and the DAO's own connection through shared pointers, so both
    // outlive this DAO while a handle is held. Whether the row exists is not checked here.
    return UserDAO(table_, ownDatabase_, username);
}

bool UsersDAO::existsUser(const std::string& username) const {
    if (!table_) {
        return false;
    }
    SQLValueSet where;
    where[table_->usernameField] = username;
    std::vector<SQLValueSet> rows;
    return table_->select(true, where, rows) && !rows.empty();
}

UserDAO UsersDAO::getUser(const std::string& username) const {
    // An unknown name yields a default handle, so callers test isValid() before relying on it.
    return existsUser(username) ? handle(username) : UserDAO();
}

std::vector<UserDAO> UsersDAO::allUsers() const {
    std::vector<UserDAO> users;
    std::vector<SQLValueSet> rows;
    if (!table_ || !table_->select(true, rows)) {
        return users;
    }
    for (SQLValueSet& row : rows) {
        std::string username = row[table_->usernameField].getText();
        if (username != Constants::kAnonymousUsername) {
            users.push_back(handle(username));
        }
    }
    return users;
}

UserDAO UsersDAO::getLastSessionUser() const {
    if (!table_) {
        return UserDAO();
    }
    // The columns are named in declaration order: rows are read by position, and a column added
    // to an older file sits at the end of "*".
    SQLQueryBuilder query;
    // Sorted by session date with the latest first: dates 100, 300 and 200 put the user with 300
    // in front, and only that row is used.
    query.selectFields(true, table_->fields())
        .from(table_->getName())
        .orderBy(false, table_->lastSessionDateField.getNameChar(), nullptr);
    std::vector<SQLValueSet> rows;
    if (!table_->execute(query.build(), rows) || rows.empty()) {
        return UserDAO();
    }
    // A row is enough for a result, even if no user has a session date yet.
    return handle(rows.front()[table_->usernameField].getText());
}
