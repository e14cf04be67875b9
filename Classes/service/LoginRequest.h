#pragma once

#include <string>

#include "service/TarveloRequest.h"

// Logs a user in: the answer is a LoginDTO.
class LoginRequest : public TarveloRequest {
public:
    bool init(const std::string& username, const std::string& password);
};
