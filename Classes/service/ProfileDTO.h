#pragma once

#include <string>

#include "service/ImageDTO.h"
#include "service/MonetizationDTO.h"
#include "service/UserStatusDTO.h"

struct ProfileDTO {
    std::string username;
    UserStatusDTO status;
    MonetizationDTO monetization;
    ImageDTO images;
};
