/*
 * Encodes text for use in a query and decides whether a page lies within an allowed base address.
 * Both addresses are split into lower-case scheme and host, port and path, and those parts are
 * compared rather than the raw text, so a host that merely begins like the allowed one doesn't
 * match. An address that can't be split belongs to nothing.
 */
#include "webviews/WebAddress.h"

#include <cctype>

namespace {

struct Parts {
    std::string scheme;
    std::string host;
    std::string port;
    std::string path;
};

std::string lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

// "Host:8443/a/b?x=1" after the scheme gives host "host", port "8443" and path "/a/b"; query and
// fragment are left out.
bool split(const std::string& url, Parts& out) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    out.scheme = lower(url.substr(0, colon));
    const size_t start = colon + 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) {
        end = url.size();
    }
    std::string authority = url.substr(start, end - start);
    // Text before an "@" is user information, not the host, so such addresses are refused
    // outright.
    if (authority.find('@') != std::string::npos) {
        return false;
    }
    const size_t portColon = authority.rfind(':');
    // A "]" after the last colon means the colon is inside a bracketed IPv6 host: "[a::b]" has no
    // port, "[a::b]:81" has port 81.
    if (portColon != std::string::npos && authority.find(']', portColon) == std::string::npos) {
        out.port = authority.substr(portColon + 1);
        authority = authority.substr(0, portColon);
    }
    out.host = lower(authority);
    if (out.port.empty()) {
        // Filling in the default makes an https address without a port equal to one that spells
        // out 443.
        out.port = out.scheme == "https" ? "443" : out.scheme == "http" ? "80" : "";
    }
    const size_t query = url.find_first_of("?#", end);
    out.path = url.substr(end, query == std::string::npos ? std::string::npos : query - end);
    return true;
}

}  // namespace

std::string WebAddress::percentEncode(const std::string& value) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // Each byte becomes two hex digits, high half first: "+" is 0x2B and gives "%2B".
            // Multi-byte characters are encoded byte by byte.
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

bool WebAddress::belongsTo(const std::string& pageUrl, const std::string& allowed) {
    Parts page;
    Parts base;
    if (!split(pageUrl, page) || !split(allowed, base) || page.scheme != base.scheme) {
        return false;
    }
    if (page.scheme == "http" || page.scheme == "https") {
        return !page.host.empty() && page.host == base.host && page.port == base.port;
    }
    if (page.scheme == "file") {
        // Keeps the final slash: "/web/mmo/index.html" gives "/web/mmo/", which admits
        // "/web/mmo/a.html" but not "/web/mmo2/a.html". A path without a slash gives an empty
        // folder, which is refused.
        const std::string folder = base.path.substr(0, base.path.rfind('/') + 1);
        return page.host == base.host && !folder.empty() &&
               page.path.compare(0, folder.size(), folder) == 0 &&
               page.path.find("/../") == std::string::npos && page.path.find("%2e") == std::string::npos &&
               page.path.find("%2E") == std::string::npos;
    }
    // Other schemes are refused even when both addresses share them.
    return false;
}
