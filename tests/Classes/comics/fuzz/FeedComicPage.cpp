#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

#include "comics/LastComicRequest.h"

// One newspaper page as the daily comic reads it. Short pages are also searched with the pattern the
// scan stands for, and both must find the same address.
void feedComicPage(const uint8_t* data, size_t size) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    const std::string address = LastComicRequest::stripAddress(page);
    if (size > 2048) {
        return;
    }
    static const std::regex pattern("Tarvelo[^src]+src=\"([^\"]+)",
                                    std::regex::ECMAScript | std::regex::icase);
    std::smatch match;
    const std::string expected = std::regex_search(page, match, pattern) ? match[1].str() : std::string();
    if (address != expected) {
        std::abort();
    }
}
