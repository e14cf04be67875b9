#pragma once

#include <string>

#include "service/TarveloRequest.h"

// Reports the gems and coins earned (or spent) since the last report; the answer is the
// balance after it, a MonetizationDTO.
class MonetizationRequest : public TarveloRequest {
public:
    bool init(const std::string& token, long gems, long coins);
};
