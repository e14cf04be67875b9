#pragma once

class AutoLoginHandler;

// Hears how the automatic login at start-up goes.
class AutoLoginHandlerDelegate {
public:
    virtual ~AutoLoginHandlerDelegate() = default;
    virtual void onAutoLoginStarted(AutoLoginHandler* /*handler*/) {}
    virtual void onAutoLoginFinished(AutoLoginHandler* /*handler*/, bool /*success*/) {}
};
