#pragma once

#include <string>

#include "service/TarveloRequest.h"
#include "storage/FriendMessageDTO.h"

// Sends a keyed message. An outgoing message names its recipient in `sender`.
class SendMessageRequest : public TarveloRequest {
public:
    bool init(const std::string& token, const FriendMessageDTO& message);
};
