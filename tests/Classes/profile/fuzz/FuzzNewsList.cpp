// libFuzzer entry for the news list reader: any byte string is a candidate list. Every item it keeps must
// have an id and both picture names that are plain path segments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "profile/NewsListParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<NewsItem> items;
    NewsListParser::parse(std::string(reinterpret_cast<const char*>(data), size), items);
    for (const NewsItem& item : items) {
        if (!NewsListParser::isPlainSegment(item.newsId) || !NewsListParser::isPlainSegment(item.sd) ||
            !NewsListParser::isPlainSegment(item.hd)) {
            std::abort();
        }
        (void)item.number();
    }
    return 0;
}
