/*
 * Switches the app from one session to the next and records the switch in the users table. Both
 * start methods follow the same path: build the session, end the old one through makeCurrent(),
 * bring the user's row up to date, then tell the observers. The date stamped on the row decides
 * which user counts as the latest.
 */
#include "account/SessionManager.h"

#include <algorithm>
#include <ctime>

#include "storage/DatabaseFiles.h"
#include "storage/FriendsDAO.h"
#include "storage/ProfileDTO.h"
#include "storage/UsersDAO.h"

// Defined here because the header only declares UsersDAO, and destroying its unique_ptr needs the
// full type.
SessionManager::SessionManager() = default;
SessionManager::~SessionManager() = default;

SessionManager* SessionManager::instance() {
    static SessionManager* manager = new SessionManager();
    return manager;
}

UsersDAO* SessionManager::usersDao() {
    // The app database follows the writable directory and the language, which may change.
    const std::string path = DatabaseFiles::pathFor(DatabaseFiles::appDatabaseName());
    // Replacing the object destroys the former one, so callers should ask again rather than keep
    // the pointer.
    if (!usersDao_ || usersDao_->database() == nullptr || usersDao_->database()->getFilename() != path) {
        usersDao_ = std::make_unique<UsersDAO>();
    }
    return usersDao_.get();
}

void SessionManager::endSession() {
    if (!current_) {
        return;
    }
    // Observers are told while the session is still current and its database open; the pointer is
    // dead once they have returned.
    notifySessionEnd(current_.get());
    current_.reset();
}

void SessionManager::makeCurrent(std::unique_ptr<Session> session) {
    endSession();
    current_ = std::move(session);
}

Session* SessionManager::startSession(const LoginDTO& record) {
    const std::string& username = record.profile.username;
    // Checked before anything changes, so a refused record leaves the current session running.
    if (username.empty() || username == Session::kAnonymousUsername) {
        return nullptr;
    }
    SessionManager* manager = instance();
    manager->makeCurrent(std::make_unique<Session>(
        username, record.accessToken,
        record.startedLocation == Session::kStartedLocationArgentina ? Session::kStartedLocationArgentina
                                                                     : Session::kStartedLocationOther));
    Session* session = manager->current_.get();
    UsersDAO* users = manager->usersDao();
    if (users->existsUser(username)) {
        users->updateUser(record.profile);
    } else {
        users->insertUser(record.profile);
    }
    UserDAO user = users->getUser(username);
    user.setLastAccessToken(record.accessToken);
    user.setLastSessionDate(manager->nextSessionDate());
    session->friendsDao()->insertFriends(record.friendship.friends);
    // Told last, so observers find the row, token, date and friends already stored.
    manager->notifySessionStart(session);
    return session;
}

Session* SessionManager::startAnonymousSession() {
    SessionManager* manager = instance();
    manager->makeCurrent(std::make_unique<Session>(Session::kAnonymousUsername, std::string(),
                                                   Session::kStartedLocationOther));
    Session* session = manager->current_.get();
    UsersDAO* users = manager->usersDao();
    if (!users->existsUser(Session::kAnonymousUsername)) {
        ProfileDTO profile;
        profile.username = Session::kAnonymousUsername;
        users->insertUser(profile);
    }
    // The anonymous user is dated too; otherwise the next start after a logout would still find
    // the logged-out user as the latest.
    users->getUser(Session::kAnonymousUsername).setLastSessionDate(manager->nextSessionDate());
    manager->notifySessionStart(session);
    return session;
}

// The next start reads the latest session's user back, so dates are stamped in seconds but kept
// strictly increasing: a login finished within the same second as the session before it must
// still be the later one, or the next start may pick the earlier user.
long SessionManager::nextSessionDate() {
    const long now = static_cast<long>(std::time(nullptr));
    const long latest = usersDao()->getLastSessionUser().getLastSessionDate();
    // With a latest date of 1000 and a clock at 1000 this gives 1001; with the clock set back to
    // 900 it still gives 1001.
    return std::max(now, latest + 1);
}

void SessionManager::addObserver(SessionObserver* observer) {
    // Adding an observer twice has no effect, so each is told once per event.
    if (observer != nullptr &&
        std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
        observers_.push_back(observer);
    }
}

void SessionManager::removeObserver(SessionObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void SessionManager::notifySessionStart(Session* session) {
    if (session == nullptr) {
        return;
    }
    // A copy, so that an observer may remove itself while it is told.
    const std::vector<SessionObserver*> observers = observers_;
    // An observer that another one removes during this round is still called, so it must stay
    // alive until the round ends.
    for (SessionObserver* observer : observers) {
        observer->onSessionStarted(session);
    }
}

void SessionManager::notifySessionEnd(Session* session) {
    if (session == nullptr) {
        return;
    }
    const std::vector<SessionObserver*> observers = observers_;
    for (SessionObserver* observer : observers) {
        observer->onSessionEnded(session);
    }
}
