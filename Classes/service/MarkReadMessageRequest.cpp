/*
 * Builds a signed PUT that names the message in the query, after the token; id 0 is accepted, a
 * negative id fails.
 */
#include "service/MarkReadMessageRequest.h"

bool MarkReadMessageRequest::init(const std::string& token, long messageId) {
    std::string url;
    if (token.empty() || messageId < 0 || !apiURL("/messages/mark_read", url)) {
        return false;
    }
    appendAccessToken(url, token);
    url += "&id=" + std::to_string(messageId);
    std::vector<std::string> headers;
    appendHeaderSignature(headers, kMethodPut);
    appendHeaderJsonContent(headers);
    return Request::init(url, headers, kDefaultTimeout, kMethodPut);
}
