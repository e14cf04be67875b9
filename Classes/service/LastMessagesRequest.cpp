/*
 * Builds a signed GET for the newest messages. An empty token or an unavailable base address fails
 * before Request::init is reached.
 */
#include "service/LastMessagesRequest.h"

bool LastMessagesRequest::init(const std::string& token) {
    return init(token, 0, 0);
}

bool LastMessagesRequest::init(const std::string& token, long count, long from) {
    std::string url;
    if (token.empty() || !apiURL("/messages/get_newest", url)) {
        return false;
    }
    // Must come before the other parameters: it opens the query with "?", and n and f are joined
    // on with "&".
    appendAccessToken(url, token);
    if (count > 0) {
        url += "&n=" + std::to_string(count);
    }
    if (from > 0) {
        url += "&f=" + std::to_string(from);
    }
    std::vector<std::string> headers;
    appendHeaderSignature(headers, kMethodGet);
    appendHeaderJsonContent(headers);
    return Request::init(url, headers, kDefaultTimeout, kMethodGet);
}
