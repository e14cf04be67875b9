#pragma once

#include <string>
#include <vector>

#include "profile/NewsItem.h"

// Reads the news list (novedades.json): a JSON array whose object elements each name an id and the two
// pictures. Pure and safe on any thread; never throws.
class NewsListParser {
public:
    // Larger bodies are not news lists.
    static constexpr size_t kMaxListBytes = 1 << 20;

    // Appends the items in array order; an element without an id, or without both picture names, or
    // whose id or names are not plain path segments, is skipped. Anything but an array adds nothing.
    static void parse(const std::string& text, std::vector<NewsItem>& items);
    // Whether `text` can stand as one segment of an address path as it is.
    static bool isPlainSegment(const std::string& text);
};
