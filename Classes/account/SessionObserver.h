#pragma once

class Session;

// Hears the start and the end of sessions, on the drawing thread.
class SessionObserver {
public:
    virtual ~SessionObserver() = default;
    virtual void onSessionStarted(Session* session) = 0;
    virtual void onSessionEnded(Session* session) = 0;
};
