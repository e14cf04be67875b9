#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "net/Request.h"

// Base of every request to the online service: base address, access token, signature headers and
// the JSON content header. Request classes build their URL and header lines with these and call
// `init` with kDefaultTimeout.
class TarveloRequest : public httphelper::Request {
public:
    static constexpr long kDefaultTimeout = 20;
    // The whole of one call: the answers are small, so a peer still trickling after this long is as
    // good as gone, and the screen waiting on it says so instead of loading for ever.
    static constexpr long kTotalTimeout = 60;

    TarveloRequest();

    // The main deployment's API base.
    static std::string defaultApiURLPrefix();
    // A custom server set on the developer panel, else the Brazilian deployment for Portuguese,
    // else the main one.
    static std::string apiURLPrefix();
    // Appends "?access_token=" and the token, percent-encoded (a token of unreserved characters is
    // appended unchanged).
    static void appendAccessToken(std::string& url, const std::string& token);
    // The three signature lines for GET, POST, PUT and DELETE; nothing for any other method.
    static void appendHeaderSignature(std::vector<std::string>& headers, int method);
    static void appendHeaderJsonContent(std::vector<std::string>& headers);

    // The pieces of the signature, exposed so that they can be checked against known vectors.
    static std::string methodWord(int method);
    // Local wall-clock time as "YYYY/MM/DD hh:mm:ss".
    static std::string signatureTimestamp(std::time_t when);
    static std::vector<std::string> signatureHeaders(const std::string& methodWord,
                                                     const std::string& timestamp);

protected:
    // apiURLPrefix() joined with `path` (which starts with '/'); false when no base is configured.
    static bool apiURL(const std::string& path, std::string& url);
    // An optional minus sign and at least one digit, nothing else.
    static bool isDecimalInteger(const std::string& text);
};
