/*
 * Reads a news id as a number; "12a", "-3" and an id that overflows all give 0.
 */
#include "profile/NewsItem.h"

#include <charconv>

std::uint64_t NewsItem::number() const {
    std::uint64_t value = 0;
    const char* end = newsId.data() + newsId.size();
    const std::from_chars_result result = std::from_chars(newsId.data(), end, value);
    return result.ec == std::errc() && result.ptr == end ? value : 0;
}
