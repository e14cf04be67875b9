#pragma once

#include <string>

// Small rules about web addresses the web views need: the text placed into an address, and where a page
// comes from.
class WebAddress {
public:
    // `value` percent-encoded for a query or path: every byte but the unreserved letters, digits and
    // "-._~" becomes %XX (upper-case hex).
    static std::string percentEncode(const std::string& value);

    // Whether the page at `pageUrl` belongs to `allowed`. For http(s) the scheme, host and port must be
    // the same (case-insensitive scheme and host, default ports filled in). For file addresses the page
    // must lie in the folder of `allowed` (its path up to the last "/"), with no ".." step. Anything else,
    // or an empty address, does not belong.
    static bool belongsTo(const std::string& pageUrl, const std::string& allowed);
};
