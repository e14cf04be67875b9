/*
 * Bundles one user's name, status, balance and pictures into a plain value.
 */
#pragma once

#include <string>

#include "storage/ImageDTO.h"
#include "storage/MonetizationDTO.h"
#include "storage/UserStatusDTO.h"

struct ProfileDTO {
    std::string username;
    UserStatusDTO status;
    MonetizationDTO monetization;
    ImageDTO images;
};
