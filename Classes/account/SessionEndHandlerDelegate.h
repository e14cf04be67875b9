#pragma once

#include <string>

// Hears the final synchronisation of a user who logged out.
class SessionEndHandlerDelegate {
public:
    virtual ~SessionEndHandlerDelegate() = default;
    virtual void onFinalSynchronizationStarted(const std::string& /*username*/) {}
    virtual void onFinalSynchronizationEnded(const std::string& /*username*/, bool /*success*/) {}
};
