/*
 * Prepares a signed POST that names the item to buy, and refuses an empty token or a malformed id
 * before anything is set up.
 */
#include "service/BuyCatalogItemRequest.h"

#include <json/json.h>

#include "service/JsonAccess.h"

bool BuyCatalogItemRequest::init(const std::string& token, const std::string& itemId) {
    std::string url;
    if (token.empty() || !isDecimalInteger(itemId) || !apiURL("/profiles/me/inventories", url)) {
        return false;
    }
    appendAccessToken(url, token);
    std::vector<std::string> headers;
    appendHeaderSignature(headers, kMethodPost);
    appendHeaderJsonContent(headers);
    Json::Value body(Json::objectValue);
    // Stays a JSON string, so id 42 goes out as "42".
    body["itemId"] = itemId;
    return Request::init(url, headers, kDefaultTimeout, kMethodPost, JsonAccess::writeCompact(body), false);
}
