/*
 * Plain data that joins a user's name with the nested status, balance and image records.
 */
#pragma once

#include <string>

#include "service/ImageDTO.h"
#include "service/MonetizationDTO.h"
#include "storage/UserStatusDTO.h"

struct ProfileDTO {
    std::string username;
    UserStatusDTO status;
    MonetizationDTO monetization;
    ImageDTO images;
};
