#pragma once

#include <string>

#include "service/TarveloRequest.h"

// Marks one message as read; a bodyless PUT.
class MarkReadMessageRequest : public TarveloRequest {
public:
    bool init(const std::string& token, long messageId);
};
