/*
 * Prepares a signed GET carrying the user's token, and fails early when the token is empty or no
 * URL results.
 */
#include "service/CloudKeyRequest.h"

bool CloudKeyRequest::init(const std::string& token) {
    std::string url;
    if (token.empty() || !apiURL("/auth/cloudfolder/read", url)) {
        return false;
    }
    appendAccessToken(url, token);
    std::vector<std::string> headers;
    appendHeaderSignature(headers, kMethodGet);
    appendHeaderJsonContent(headers);
    return Request::init(url, headers, kDefaultTimeout, kMethodGet);
}
