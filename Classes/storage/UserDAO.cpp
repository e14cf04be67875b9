/*
 * Reads and writes single columns of one user's row. Each getter fetches the row again through
 * readRow, so it sees the current stored value, and each setter checks isValid() before writing
 * its column. Only the access token passes through the cipher here, on both ways.
 */
#include "storage/UserDAO.h"

#include "storage/KeyStoreCipher.h"

// The table is copied and not moved because the key argument reads it too, and arguments have no
// fixed order of evaluation. A null table gets an empty key field instead of being dereferenced.
UserDAO::UserDAO(std::shared_ptr<UsersTable> table, std::shared_ptr<SQLDatabase> ownDatabase,
                 const std::string& username)
    : AbstractDAO<UsersTable>(table, std::move(ownDatabase), table ? table->usernameField : SQLField(),
                              username) {}

std::string UserDAO::getUsername() const {
    SQLValueSet row;
    return readRow(row) ? row[table_->usernameField].getText() : std::string();
}

std::string UserDAO::getLastAccessToken() const {
    SQLValueSet row;
    if (!readRow(row)) {
        return std::string();
    }
    return KeyStoreCipher::sharedCipher()->reveal(row[table_->lastAccessTokenField].getText());
}

bool UserDAO::setLastAccessToken(const std::string& token) {
    if (!isValid()) {
        return false;
    }
    std::string stored = KeyStoreCipher::sharedCipher()->protect(token);
    // The token itself is tested as well, so that an empty token, which clears the stored one, is
    // not taken for a cipher failure.
    if (stored.empty() && !token.empty()) {
        // Never fall back to keeping the token in the clear.
        return false;
    }
    return writeColumn(SQLValue(table_->lastAccessTokenField, stored));
}

long UserDAO::getLastSessionDate() const {
    SQLValueSet row;
    // A missing row gives 0, the same as a stored date of 0.
    return readRow(row) ? static_cast<long>(row[table_->lastSessionDateField].getInt()) : 0;
}

bool UserDAO::setLastSessionDate(long date) {
    return isValid() && writeColumn(SQLValue(table_->lastSessionDateField, &date));
}

double UserDAO::getGems() const {
    SQLValueSet row;
    return readRow(row) ? row[table_->gemsField].getFloat() : 0.0;
}

bool UserDAO::setGems(double gems) {
    return isValid() && writeColumn(SQLValue(table_->gemsField, &gems));
}

std::string UserDAO::getCachedPassword() const {
    SQLValueSet row;
    return readRow(row) ? row[table_->cachedPasswordField].getText() : std::string();
}

bool UserDAO::setCachedPassword(const std::string& password) {
    return isValid() && writeColumn(SQLValue(table_->cachedPasswordField, password));
}
