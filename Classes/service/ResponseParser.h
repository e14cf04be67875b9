#pragma once

#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "service/FriendListDTO.h"
#include "service/LoginDTO.h"
#include "storage/CatalogItemDTO.h"
#include "storage/FriendDTO.h"
#include "storage/FriendMessageDTO.h"
#include "storage/ImageDTO.h"
#include "storage/MessageWhitelistDTO.h"
#include "storage/MonetizationDTO.h"
#include "storage/ProfileDTO.h"
#include "storage/UserStatusDTO.h"

// Turns the service's JSON answers into records. Every parse answers whether the record is valid;
// a value of the wrong type counts as missing. Nothing here throws, and hostile bodies (wrong
// types, huge numbers, deep nesting) only make a parse fail. Safe on any thread.
class ResponseParser {
public:
    static bool parse(const Json::Value& value, UserStatusDTO& record);
    static bool parse(const Json::Value& value, MonetizationDTO& record);
    static bool parse(const Json::Value& value, ImageDTO& record);
    static bool parse(const Json::Value& value, ProfileDTO& record);
    static bool parse(const Json::Value& value, FriendDTO& record);
    static bool parse(const Json::Value& value, FriendListDTO& record);
    static bool parse(const Json::Value& value, LoginDTO& record);
    static bool parse(const Json::Value& value, FriendMessageDTO& record);
    // The message list: every object element, in order.
    static bool parse(const Json::Value& value, std::vector<FriendMessageDTO>& messages);
    static bool parse(const Json::Value& value, MessageWhitelistDTO& record);
    static bool parse(const Json::Value& value, CatalogItemDTO& record);
    // The catalogue: valid items of "catalog" / "items" / first element; fails only on null.
    static bool parse(const Json::Value& value, std::vector<CatalogItemDTO>& items);

    // Body forms: the bytes are parsed as JSON (comments allowed) and then read as above.
    template <class Record>
    static bool parse(const std::vector<char>& body, Record& record) {
        Json::Value value;
        return parseBody(body, value) && parse(value, record);
    }

    // The first six runs of digits as year, month, day, hour, minute and second in UTC; fewer runs,
    // a run too long for its field, or an impossible date fail.
    static bool parseTime(const std::string& text, long& seconds);
    // For each "\r\n" line and each name of `values` (given with its colon, for example
    // "GeoIP_Country_code:"), a line holding the name, one space and the rest stores that rest as the
    // name's value. Names match regardless of case.
    static void parseResponseHeaders(const std::string& block, std::map<std::string, std::string>& values);
    static void parseResponseHeaders(const std::vector<char>& block,
                                     std::map<std::string, std::string>& values);

    static constexpr int kMaxWhitelistDepth = 32;

private:
    static bool parseBody(const std::vector<char>& body, Json::Value& value);
};
