/*
 * Supplies what the service's requests share: the base address, the token parameter and the signed
 * headers. A derived init first asks apiURL for the address, then appends the token and any
 * further parameters, collects the headers and hands all of it to Request::init. The method given
 * to appendHeaderSignature has to be the one given to Request::init, since its name is part of the
 * signed text.
 */
#include "service/TarveloRequest.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "service/CryptoUtils.h"
#include "service/DeploymentSettings.h"
#include "service/ServiceEnvironment.h"

TarveloRequest::TarveloRequest() {
    // Set once at construction, separately from the kDefaultTimeout that the derived requests pass
    // to Request::init.
    setTotalTimeout(kTotalTimeout);
}

std::string TarveloRequest::defaultApiURLPrefix() {
    return DeploymentSettings::sharedSettings()->apiBaseUrl();
}

std::string TarveloRequest::apiURLPrefix() {
    const std::string custom = ServiceEnvironment::customServerEnvironment();
    if (!custom.empty()) {
        return custom;
    }
    if (ServiceEnvironment::isPortuguese()) {
        return DeploymentSettings::sharedSettings()->apiBaseUrlBr();
    }
    return defaultApiURLPrefix();
}

void TarveloRequest::appendAccessToken(std::string& url, const std::string& token) {
    // Starts the query string, so it must be called once and before any "&" parameter. The token
    // is escaped because it may hold characters with a meaning in a URL.
    url += "?access_token=";
    url += httphelper::Request::escapeString(token);
}

std::string TarveloRequest::methodWord(int method) {
    switch (method) {
        case kMethodGet:
            return "GET";
        case kMethodPost:
            return "POST";
        case kMethodPut:
            return "PUT";
        case kMethodDelete:
            return "DELETE";
        default:
            // An empty word marks an unsupported method; appendHeaderSignature then adds no
            // signature headers.
            return std::string();
    }
}

std::string TarveloRequest::signatureTimestamp(std::time_t when) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) {
        return std::string();
    }
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. The result is local time
    // with padded fields, for example "2024/03/07 09:05:02".
    std::snprintf(text, sizeof text, "%d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::vector<std::string> TarveloRequest::signatureHeaders(const std::string& methodWord,
                                                          const std::string& timestamp) {
    const std::string keyId = DeploymentSettings::sharedSettings()->accessKeyId();
    // The signed text is method, key id and time stamp with single spaces between them. The same
    // time stamp string goes into the header below; formatting it twice could give two different
    // seconds and a signature that does not match.
    std::string digest =
        CryptoUtils::sharedInstance()->hmac_sha256(methodWord + " " + keyId + " " + timestamp);
    // Must happen before the Base64 step, because the case of the digest's letters changes the
    // encoded result.
    std::transform(digest.begin(), digest.end(), digest.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return {"X-Timestamp: " + timestamp, "X-Signature: " + CryptoUtils::base64Encode(digest),
            "X-AccessKey: " + keyId};
}

void TarveloRequest::appendHeaderSignature(std::vector<std::string>& headers, int method) {
    const std::string word = methodWord(method);
    if (word.empty()) {
        return;
    }
    for (std::string& line : signatureHeaders(word, signatureTimestamp(std::time(nullptr)))) {
        headers.push_back(std::move(line));
    }
}

void TarveloRequest::appendHeaderJsonContent(std::vector<std::string>& headers) {
    headers.emplace_back("Content-Type: application/json");
}

bool TarveloRequest::apiURL(const std::string& path, std::string& url) {
    std::string base = apiURLPrefix();
    // The paths begin with a slash, so trailing ones are removed from the base to avoid a double
    // slash. A base made only of slashes ends up empty and fails, with `url` left untouched.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    if (base.empty()) {
        return false;
    }
    url = base + path;
    return true;
}

// Checks the form, not the range: an optional minus and then digits only, so "+5", "-" and empty
// text fail. The limit of 20 characters is the length of the lowest 64-bit value,
// -9223372036854775808.
bool TarveloRequest::isDecimalInteger(const std::string& text) {
    const std::size_t digitsAt = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (digitsAt == text.size() || text.size() > 20) {
        return false;
    }
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digitsAt), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}
