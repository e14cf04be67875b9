/*
 * Carries one scale value in a counted object, set at creation.
 */
#include "account/UserItemInfo.h"

UserItemInfo* UserItemInfo::create(float scale) {
    return eng::make<UserItemInfo>(scale);
}

bool UserItemInfo::init(float scale) {
    _scale = scale;
    return true;
}
