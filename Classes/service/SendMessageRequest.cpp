/*
 * Builds a signed POST that carries a message as a JSON array of its codes. Only a message with
 * codes and a recipient is accepted; the subject may be empty, and the text in `message.message`
 * is not sent.
 */
#include "service/SendMessageRequest.h"

#include <json/json.h>

#include <cstdint>

#include "service/JsonAccess.h"

bool SendMessageRequest::init(const std::string& token, const FriendMessageDTO& message) {
    std::string url;
    if (token.empty() || message.codes.empty() || message.sender.empty() ||
        !apiURL("/messages/new_coded", url)) {
        return false;
    }
    appendAccessToken(url, token);
    std::vector<std::string> headers;
    appendHeaderSignature(headers, kMethodPost);
    appendHeaderJsonContent(headers);
    Json::Value body(Json::objectValue);
    Json::Value codes(Json::arrayValue);
    for (std::int16_t code : message.codes) {
        // The codes go out as plain numbers with their sign, the form that ResponseParser reads
        // back into `codes`.
        codes.append(static_cast<int>(code));
    }
    body["message"] = codes;
    body["recipient"] = message.sender;
    body["subject"] = message.subject;
    return Request::init(url, headers, kDefaultTimeout, kMethodPost, JsonAccess::writeCompact(body), false);
}
