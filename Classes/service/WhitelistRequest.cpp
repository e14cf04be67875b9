/*
 * Builds the signed GET for one region's list, and returns false before any header is made when
 * the token, language or base is unusable.
 */
#include "service/WhitelistRequest.h"

#include "service/WhitelistLanguage.h"

bool WhitelistRequest::init(const std::string& token, int language) {
    const char* region = language == kWhitelistLanguageSpanish      ? "AR"
                         : language == kWhitelistLanguagePortuguese ? "BR"
                                                                    : nullptr;
    std::string url;
    // The region is tested before the path is built, because adding a null pointer to a
    // std::string is undefined.
    if (token.empty() || region == nullptr || !apiURL(std::string("/messages/whitelist/") + region, url)) {
        return false;
    }
    appendAccessToken(url, token);
    std::vector<std::string> headers;
    appendHeaderSignature(headers, kMethodGet);
    appendHeaderJsonContent(headers);
    return Request::init(url, headers, kDefaultTimeout, kMethodGet);
}
