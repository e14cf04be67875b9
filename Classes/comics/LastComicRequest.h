#pragma once

#include <string>

#include "net/Request.h"

// The newspaper's humour page, fetched once a day for the address of the strip about Tarvelo. A plain
// GET, not signed, that passes for a desktop browser (the page is not served to unknown clients).
class LastComicRequest : public httphelper::Request {
public:
    static constexpr long kTimeoutSeconds = 10;
    static constexpr const char* kUserAgentLine =
        "User-Agent: Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1)";

    // The page address of the deployment settings; false when there is none.
    bool init();
    bool init(const std::string& pageUrl);

    // The strip's picture address in a page's text, "" when there is none. The first place, searched
    // without regard to case, where "tarvelo" is followed by one or more characters that are none of
    // s, r and c, then `src="` and at least one character up to the next double quote (or the end):
    // those characters are the address, exactly as written (a relative one is not resolved).
    static std::string stripAddress(const std::string& page);
};
