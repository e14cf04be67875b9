#pragma once

#include <string>
#include <vector>

#include "storage/AbstractTableDAO.h"
#include "storage/ProfileDTO.h"
#include "storage/UserDAO.h"
#include "storage/UsersTable.h"

// The device's known users, on its own connection to the app database.
class UsersDAO : public AbstractTableDAO<UsersTable> {
public:
    UsersDAO();
    explicit UsersDAO(SQLDatabase* database);

    // Replaces the user's row: the columns the profile does not carry become NULL.
    bool insertUser(const ProfileDTO& profile);
    // Updates the profile's columns and keeps token, session date and cached password.
    bool updateUser(const ProfileDTO& profile);
    bool deleteUser(const std::string& username);
    bool deleteUser(const ProfileDTO& profile);
    UserDAO getUser(const std::string& username) const;
    bool existsUser(const std::string& username) const;
    // Every user but the anonymous one.
    std::vector<UserDAO> allUsers() const;
    // The user of the latest session start (the anonymous one included), or an invalid handle.
    UserDAO getLastSessionUser() const;

private:
    SQLValueSet profileValues(const ProfileDTO& profile) const;
    UserDAO handle(const std::string& username) const;
};
