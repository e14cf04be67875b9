/*
 * Turns the text of a news list into items, dropping what doesn't fit instead of failing. parse()
 * checks the size before it parses, takes the id through idText() and the two picture names from
 * each object, and lets isPlainSegment() decide last whether the item is appended.
 */
#include "profile/NewsListParser.h"

#include <json/value.h>

#include <utility>

#include "service/JsonAccess.h"

namespace {

// "news_id" as text: a string as it is, a whole number in decimal.
bool idText(const Json::Value& value, std::string& out) {
    if (value.isString()) {
        out = value.asString();
        return true;
    }
    // Tested before the signed case, so ids above the signed range, such as 18446744073709551615,
    // still convert; only negatives are left for the next branch to accept.
    if (value.isUInt64()) {
        out = std::to_string(value.asUInt64());
        return true;
    }
    if (value.isInt64()) {
        out = std::to_string(value.asInt64());
        return true;
    }
    return false;
}

}  // namespace

bool NewsListParser::isPlainSegment(const std::string& text) {
    if (text.empty() || text == "." || text == "..") {
        return false;
    }
    for (unsigned char c : text) {
        // Bytes from 0x80 up pass, so UTF-8 names are kept; as plain signed chars they would be
        // negative and fail the 0x20 test.
        if (c <= 0x20 || c == 0x7f || c == '/' || c == '\\' || c == '?' || c == '#' || c == '%') {
            return false;
        }
    }
    return true;
}

void NewsListParser::parse(const std::string& text, std::vector<NewsItem>& items) {
    Json::Value root;
    if (text.size() > kMaxListBytes || !JsonAccess::parse(text, root, false) || !root.isArray()) {
        return;
    }
    for (const Json::Value& element : root) {
        if (!element.isObject()) {
            continue;
        }
        NewsItem item;
        const Json::Value* id = JsonAccess::member(element, "news_id");
        const Json::Value* image = JsonAccess::member(element, "image");
        if (id == nullptr || !idText(*id, item.newsId) || image == nullptr ||
            !JsonAccess::getString(*image, "sd", item.sd) || !JsonAccess::getString(*image, "hd", item.hd)) {
            continue;
        }
        // The id and the names go into the picture's address: each must stay one segment of its path.
        if (isPlainSegment(item.newsId) && isPlainSegment(item.sd) && isPlainSegment(item.hd)) {
            items.push_back(std::move(item));
        }
    }
}
