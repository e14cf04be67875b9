/*
 * Builds the signed login POST with the credentials in a JSON body; no access token is sent, since
 * the answer supplies it.
 */
#include "service/LoginRequest.h"

#include <json/json.h>

#include "service/JsonAccess.h"

bool LoginRequest::init(const std::string& username, const std::string& password) {
    std::string url;
    if (username.empty() || password.empty() || !apiURL("/gw", url)) {
        return false;
    }
    std::vector<std::string> headers;
    appendHeaderSignature(headers, kMethodPost);
    appendHeaderJsonContent(headers);
    Json::Value body(Json::objectValue);
    body["password"] = password;
    body["username"] = username;
    // writeCompact ends without a line feed, so the body's final one is added here.
    return Request::init(url, headers, kDefaultTimeout, kMethodPost, JsonAccess::writeCompact(body) + "\n",
                         false);
}
