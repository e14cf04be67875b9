/*
 * Copies the login record and the password, so the container does not depend on the request's
 * answer staying alive.
 */
#include "account/LoginInfoContainer.h"

LoginInfoContainer* LoginInfoContainer::create(const LoginDTO& record, const std::string& password) {
    return eng::make<LoginInfoContainer>(record, password);
}

bool LoginInfoContainer::init(const LoginDTO& record, const std::string& password) {
    record_ = record;
    password_ = password;
    return true;
}
