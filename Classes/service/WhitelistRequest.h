#pragma once

#include <string>

#include "service/TarveloRequest.h"

// Downloads the phrase whitelist of one region (a WhitelistLanguage).
class WhitelistRequest : public TarveloRequest {
public:
    bool init(const std::string& token, int language);
};
