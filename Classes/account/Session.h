#pragma once

#include <memory>
#include <string>

#include "storage/UserDAO.h"

class AppInventory;
class FriendMessagesDAO;
class FriendsDAO;
class SQLDatabase;
class UserComicsDAO;
class UserDataSynchronizer;
class UserNotesDAO;
class UsersDAO;

// The current user's session: a user of the service who logged in, or the anonymous user. It owns
// the user's database connection and the data-access objects on it, made on first use, and, for a
// logged-in user, the synchroniser. Use on the drawing thread.
class Session {
public:
    enum StartedLocation { kStartedLocationOther = 0, kStartedLocationArgentina = 1 };
    static constexpr const char* kAnonymousUsername = "__anonymous_user__";

    Session(const std::string& username, const std::string& accessToken, StartedLocation location);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::string& getUsername() const { return username_; }
    const std::string& getAccessToken() const { return accessToken_; }
    void refreshAccessToken(const std::string& token) { accessToken_ = token; }
    StartedLocation getStartedLocation() const { return location_; }
    bool isAnonymousSession() const { return username_ == kAnonymousUsername; }

    UsersDAO* usersDao() const { return usersDao_.get(); }
    // The user's row; an invalid handle while the row is missing.
    UserDAO* userDao();
    UserComicsDAO* userComicsDao();
    UserNotesDAO* userNotesDao();
    FriendsDAO* friendsDao();
    FriendMessagesDAO* friendMessagesDao();
    AppInventory* appInventory();
    // None for the anonymous session.
    UserDataSynchronizer* getSynchronizer() const { return synchronizer_.get(); }
    SQLDatabase* userDatabase() const { return userDatabase_.get(); }

private:
    std::string username_;
    std::string accessToken_;
    StartedLocation location_;
    std::unique_ptr<UsersDAO> usersDao_;
    std::unique_ptr<UserDAO> userDao_;
    std::unique_ptr<SQLDatabase> userDatabase_;
    std::unique_ptr<UserComicsDAO> comicsDao_;
    std::unique_ptr<UserNotesDAO> notesDao_;
    std::unique_ptr<FriendsDAO> friendsDao_;
    std::unique_ptr<FriendMessagesDAO> messagesDao_;
    std::unique_ptr<AppInventory> inventory_;
    std::unique_ptr<UserDataSynchronizer> synchronizer_;
};
