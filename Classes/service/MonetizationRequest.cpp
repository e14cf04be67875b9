/*
 * Builds a signed PUT with both amounts in a JSON body. The amounts are not range-checked, so
 * negative ones are sent as they are.
 */
#include "service/MonetizationRequest.h"

#include <json/json.h>

#include "service/JsonAccess.h"

bool MonetizationRequest::init(const std::string& token, long gems, long coins) {
    std::string url;
    if (token.empty() || !apiURL("/profiles/me/monetizations", url)) {
        return false;
    }
    appendAccessToken(url, token);
    std::vector<std::string> headers;
    appendHeaderSignature(headers, kMethodPut);
    appendHeaderJsonContent(headers);
    Json::Value body(Json::objectValue);
    // The cast selects one Json::Value constructor; a plain long can be ambiguous where it is a
    // type distinct from Int64.
    body["coins"] = static_cast<Json::Int64>(coins);
    body["gems"] = static_cast<Json::Int64>(gems);
    return Request::init(url, headers, kDefaultTimeout, kMethodPut, JsonAccess::writeCompact(body), false);
}
