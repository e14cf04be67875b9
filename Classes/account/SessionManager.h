#pragma once

#include <memory>
#include <vector>

#include "account/Session.h"
#include "account/SessionObserver.h"
#include "service/LoginDTO.h"

class UsersDAO;

// Starts and ends sessions; at most one is current. Use on the drawing thread.
class SessionManager {
public:
    static SessionManager* instance();

    Session* currentSession() const { return current_.get(); }

    // Ends the current session and starts the record's user's; null (and nothing changed) for a
    // record without a username or for the anonymous user's name.
    static Session* startSession(const LoginDTO& record);
    static Session* startAnonymousSession();
    // Ends the current session, telling the observers, and leaves none.
    void endSession();

    void addObserver(SessionObserver* observer);
    void removeObserver(SessionObserver* observer);
    void notifySessionStart(Session* session);
    void notifySessionEnd(Session* session);

    // The users table, on the app database of the language in use.
    UsersDAO* usersDao();

private:
    SessionManager();
    ~SessionManager();
    void makeCurrent(std::unique_ptr<Session> session);
    long nextSessionDate();

    std::unique_ptr<Session> current_;
    std::unique_ptr<UsersDAO> usersDao_;
    std::vector<SessionObserver*> observers_;
};
