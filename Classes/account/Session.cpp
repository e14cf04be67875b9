/*
 * Holds what belongs to one user for the length of a session: name, token, database and the
 * objects that read it. The constructor opens the database side at once, while the accessors build
 * each data-access object on its first call and hand out the same one afterwards. They share one
 * raw database pointer, which sets the order of destruction.
 */
#include "account/Session.h"

#include "economy/AppInventory.h"
#include "storage/DatabaseFiles.h"
#include "storage/FriendMessagesDAO.h"
#include "storage/FriendsDAO.h"
#include "storage/SQLDatabase.h"
#include "storage/UserComicsDAO.h"
#include "storage/UserNotesDAO.h"
#include "storage/UsersDAO.h"
#include "sync/UserDataSynchronizer.h"

Session::Session(const std::string& username, const std::string& accessToken, StartedLocation location)
    : username_(username),
      accessToken_(accessToken),
      location_(username == kAnonymousUsername ? kStartedLocationOther : location),
      usersDao_(std::make_unique<UsersDAO>()),
      userDatabase_(
          std::make_unique<SQLDatabase>(DatabaseFiles::pathFor(DatabaseFiles::userDatabaseName(username)))) {
    if (!isAnonymousSession()) {
        synchronizer_ = std::make_unique<UserDataSynchronizer>(username_, accessToken_);
    }
}

Session::~Session() {
    // The data-access objects and the inventory hold the raw database pointer, so they go before
    // the database is closed and freed.
    usersDao_.reset();
    userDao_.reset();
    comicsDao_.reset();
    notesDao_.reset();
    friendsDao_.reset();
    messagesDao_.reset();
    inventory_.reset();
    userDatabase_->close();
    userDatabase_.reset();
    synchronizer_.reset();
}

UserDAO* Session::userDao() {
    // A missing row is looked up again on each call until it exists. The new handle replaces the
    // old one, so don't keep the pointer of an invalid handle.
    if (!userDao_ || !userDao_->isValid()) {
        userDao_ = std::make_unique<UserDAO>(usersDao_->getUser(username_));
    }
    return userDao_.get();
}

UserComicsDAO* Session::userComicsDao() {
    if (!comicsDao_) {
        comicsDao_ = std::make_unique<UserComicsDAO>(userDatabase_.get());
    }
    return comicsDao_.get();
}

UserNotesDAO* Session::userNotesDao() {
    if (!notesDao_) {
        notesDao_ = std::make_unique<UserNotesDAO>(userDatabase_.get());
    }
    return notesDao_.get();
}

FriendsDAO* Session::friendsDao() {
    if (!friendsDao_) {
        friendsDao_ = std::make_unique<FriendsDAO>(userDatabase_.get());
    }
    return friendsDao_.get();
}

FriendMessagesDAO* Session::friendMessagesDao() {
    if (!messagesDao_) {
        messagesDao_ = std::make_unique<FriendMessagesDAO>(userDatabase_.get());
    }
    return messagesDao_.get();
}

AppInventory* Session::appInventory() {
    if (!inventory_) {
        // userDao() runs first here, so the inventory gets the row handle as it stands on the
        // first call.
        inventory_ = std::make_unique<AppInventory>(userDatabase_.get(), *userDao());
    }
    return inventory_.get();
}
