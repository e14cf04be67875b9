#pragma once

#include <string>

#include "engine/Counted.h"
#include "service/LoginDTO.h"

// Carries a finished login as the user object of the import question, so that the session can be
// started once the user answers. The password travels with it, to be cached after the session has
// created the user's row.
class LoginInfoContainer : public eng::Counted {
public:
    static LoginInfoContainer* create(const LoginDTO& record, const std::string& password);
    bool init(const LoginDTO& record, const std::string& password);

    const LoginDTO& getLoginInfo() const { return record_; }
    const std::string& getPassword() const { return password_; }

private:
    LoginDTO record_;
    std::string password_;
};
