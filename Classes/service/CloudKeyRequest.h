#pragma once

#include <string>

#include "service/TarveloRequest.h"

// Asks for the key of the user's cloud folder ("cloudfolder_key" of the answer).
class CloudKeyRequest : public TarveloRequest {
public:
    bool init(const std::string& token);
};
