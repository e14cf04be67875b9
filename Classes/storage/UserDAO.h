#pragma once

#include <string>

#include "storage/AbstractDAO.h"
#include "storage/UsersTable.h"

// A handle on one row of the users table, keyed by the user name. The access token is kept
// protected with the key-store cipher; the cached password arrives already protected.
class UserDAO : public AbstractDAO<UsersTable> {
public:
    UserDAO() = default;
    UserDAO(std::shared_ptr<UsersTable> table, std::shared_ptr<SQLDatabase> ownDatabase,
            const std::string& username);

    std::string getUsername() const;
    std::string getLastAccessToken() const;
    bool setLastAccessToken(const std::string& token);
    long getLastSessionDate() const;
    bool setLastSessionDate(long date);
    double getGems() const;
    bool setGems(double gems);
    std::string getCachedPassword() const;
    bool setCachedPassword(const std::string& password);
};
