#pragma once

#include <string>

#include "service/TarveloRequest.h"

// Fetches the newest messages; `count` and `from` are sent only when above 0.
class LastMessagesRequest : public TarveloRequest {
public:
    bool init(const std::string& token);
    bool init(const std::string& token, long count, long from);
};
