/*
 * Reads JSON values into records through a family of parse overloads. Each overload for a
 * Json::Value first resets its record, then reads the fields with JsonAccess; nested records go
 * through parseMember, which picks the overload by the record's type. A record fails when a
 * required part is missing but may keep the parts already read, while lists mostly drop a bad
 * element and go on. Time stamps and response headers are read from plain text with Xpressive,
 * apart from the JSON path. No mutable state is shared between calls.
 */
#include "service/ResponseParser.h"

// Xpressive is slow to compile; keep it inside this one source file.
#include <boost/xpressive/xpressive.hpp>

#include <cstdint>
#include <limits>

#include "net/Response.h"
#include "service/JsonAccess.h"
#include "storage/CatalogItemsDAO.h"

namespace {

namespace xp = boost::xpressive;

// A nested record under `key`: false when the key is missing or the record fails.
template <class Record>
bool parseMember(const Json::Value& value, const char* key, Record& record) {
    // A null member already comes back as nullptr, so a nested record sent as null counts as
    // missing.
    const Json::Value* member = JsonAccess::member(value, key);
    return member != nullptr && ResponseParser::parse(*member, record);
}

// Days since 1970-01-01 of a proleptic Gregorian date, with no time-zone involvement.
long long daysFromCivil(long long year, unsigned month, unsigned day) {
    // Counts years from March, so that a leap day is the last day of its year and shifts no later
    // month. January and February thus belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so 399 is taken off negative years to round down: year -1
    // gives era -1, not 0.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 61 for May. Adding -3 to an unsigned month wraps around to the right small value.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and the last constant moves day 0 to 1970-01-01. That
    // date gives era 4 and day of era 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

// `month` must be 1 to 12, since it indexes the table unchecked; parseTime tests it before
// calling.
unsigned daysInMonth(long long year, unsigned month) {
    static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year by the 400 rule, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads one level of the tree and calls itself for the children. Only excessive depth makes it
// fail; an element that is no object is skipped, and a field of the wrong type keeps the entry's
// default.
bool parseWhitelistEntries(const Json::Value& array, std::vector<MessageWhitelistEntryDTO>& entries,
                           int depth) {
    // The top list has depth 1, so 32 nested lists are read and a list at level 33 fails. This
    // bounds the recursion and with it the stack used.
    if (depth > ResponseParser::kMaxWhitelistDepth) {
        return false;
    }
    for (const Json::Value& element : array) {
        if (!element.isObject()) {
            continue;
        }
        MessageWhitelistEntryDTO entry;
        std::int64_t id = 0;
        if (JsonAccess::getInt64(element, "i", id)) {
            entry.id = static_cast<long>(id);
        }
        JsonAccess::getString(element, "p", entry.text);
        JsonAccess::getBool(element, "u", entry.usable);
        JsonAccess::getBool(element, "d", entry.deleted);
        const Json::Value* children = JsonAccess::member(element, "l");
        // A child list that is missing or no array just leaves the entry without children. A depth
        // failure below is passed up through every level, so the whole read ends.
        if (children != nullptr && children->isArray() &&
            !parseWhitelistEntries(*children, entry.children, depth + 1)) {
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

bool ResponseParser::parseBody(const std::vector<char>& body, Json::Value& value) {
    return JsonAccess::parse(httphelper::charVectorToString(body), value, true);
}

bool ResponseParser::parse(const Json::Value& value, UserStatusDTO& record) {
    record = UserStatusDTO();
    const bool hasOnline = JsonAccess::getBool(value, "onLine", record.online);
    JsonAccess::getString(value, "world", record.world);
    // The online flag has to be present but may be false; the world has to be present and not
    // empty.
    return hasOnline && !record.world.empty();
}

bool ResponseParser::parse(const Json::Value& value, MonetizationDTO& record) {
    record = MonetizationDTO();
    const Json::Value* coins = JsonAccess::member(value, "coins");
    const Json::Value* gems = JsonAccess::member(value, "gems");
    // Both amounts are read before the result is decided, so one missing amount does not lose the
    // other. readDouble also accepts text such as "12.5".
    const bool hasCoins = coins != nullptr && JsonAccess::readDouble(*coins, record.coins);
    const bool hasGems = gems != nullptr && JsonAccess::readDouble(*gems, record.gems);
    // Makes a missing amount read as 0, whatever MonetizationDTO starts with.
    if (!hasCoins) {
        record.coins = 0.0;
    }
    if (!hasGems) {
        record.gems = 0.0;
    }
    return hasCoins && hasGems;
}

// An object is enough: both pictures and their fields are optional, so an empty object is a valid
// record without images.
bool ResponseParser::parse(const Json::Value& value, ImageDTO& record) {
    record = ImageDTO();
    if (!value.isObject()) {
        return false;
    }
    if (const Json::Value* small = JsonAccess::member(value, "small")) {
        JsonAccess::getString(*small, "url", record.smallURL);
        JsonAccess::getString(*small, "type", record.smallType);
    }
    if (const Json::Value* big = JsonAccess::member(value, "big")) {
        JsonAccess::getString(*big, "url", record.bigURL);
        JsonAccess::getString(*big, "type", record.bigType);
    }
    return true;
}

bool ResponseParser::parse(const Json::Value& value, ProfileDTO& record) {
    record = ProfileDTO();
    JsonAccess::getString(value, "username", record.username);
    // The results are kept in locals instead of being chained with &&, so that a bad status does
    // not stop the balance and images from being read.
    const bool statusOk = parseMember(value, "status", record.status);
    const bool monetizationOk = parseMember(value, "monetization", record.monetization);
    parseMember(value, "images", record.images);  // optional
    return !record.username.empty() && statusOk && monetizationOk;
}

bool ResponseParser::parse(const Json::Value& value, FriendDTO& record) {
    record = FriendDTO();
    std::int64_t accountId = 0;
    std::int64_t friendId = 0;
    const bool hasAccount = JsonAccess::getInt64(value, "accountId", accountId);
    const bool hasFriend = JsonAccess::getInt64(value, "friendId", friendId);
    // A missing id is stored as 0, but the record then fails as a whole.
    record.accountId = static_cast<long>(accountId);
    record.friendId = static_cast<long>(friendId);
    const bool hasName = JsonAccess::getString(value, "username", record.username);
    const bool hasType = JsonAccess::getString(value, "type", record.type);
    const bool statusOk = parseMember(value, "status", record.status);
    // The name and type have to be strings but may be empty, unlike the profile's username.
    return hasAccount && hasFriend && hasName && hasType && statusOk;
}

// Whether the page is valid depends on the paging object alone; a missing or mistyped list gives a
// valid page without friends.
bool ResponseParser::parse(const Json::Value& value, FriendListDTO& record) {
    record = FriendListDTO();
    const Json::Value* list = JsonAccess::member(value, "friendshipList");
    if (list != nullptr && list->isArray()) {
        for (const Json::Value& element : *list) {
            FriendDTO friendRecord;
            // A friend that fails is dropped without failing the page, so `friends` can hold fewer
            // entries than the paging numbers suggest.
            if (parse(element, friendRecord)) {
                record.friends.push_back(std::move(friendRecord));
            }
        }
    }
    const Json::Value* paging = JsonAccess::member(value, "paging");
    if (paging == nullptr || !paging->isObject()) {
        return false;
    }
    // Each number is optional and stays 0 when it is missing or not an int.
    JsonAccess::getInt(*paging, "offset", record.offset);
    JsonAccess::getInt(*paging, "max", record.max);
    JsonAccess::getInt(*paging, "total", record.total);
    return true;
}

bool ResponseParser::parse(const Json::Value& value, LoginDTO& record) {
    record = LoginDTO();
    JsonAccess::getString(value, "access_token", record.accessToken);
    // Without a token the answer is useless, so reading stops here and the profile and friendship
    // stay at their defaults.
    if (record.accessToken.empty()) {
        return false;
    }
    const bool profileOk = parseMember(value, "profile", record.profile);
    // The friendship part is required too, and through FriendListDTO this means that a login
    // without its paging object fails.
    const bool friendshipOk = parseMember(value, "friendship", record.friendship);
    return profileOk && friendshipOk;
}

// Any object is a valid message, and every field that is missing or mistyped keeps its default.
// The content comes in one of two forms: an array of numbers fills `codes`, a string fills
// `message`.
bool ResponseParser::parse(const Json::Value& value, FriendMessageDTO& record) {
    record = FriendMessageDTO();
    if (!value.isObject()) {
        return false;
    }
    std::int64_t id = 0;
    if (JsonAccess::getInt64(value, "id", id)) {
        record.id = static_cast<long>(id);
    }
    JsonAccess::getString(value, "subject", record.subject);
    JsonAccess::getString(value, "sender", record.sender);
    JsonAccess::getBool(value, "markRead", record.opened);
    std::string stamp;
    long sent = 0;
    // The time is parsed into a local, so a malformed stamp leaves sentDate at its default.
    if (JsonAccess::getString(value, "tstamp", stamp) && parseTime(stamp, sent)) {
        record.sentDate = sent;
    }
    const Json::Value* message = JsonAccess::member(value, "message");
    if (message != nullptr && message->isArray()) {
        std::vector<std::int16_t> codes;
        bool allCodes = true;
        for (const Json::Value& code : *message) {
            // isInt must be tested before asInt, which rejects values outside int. The 16-bit
            // limits come before the cast, which would turn 40000 into -25536.
            if (!code.isNumeric() || !code.isInt() ||
                code.asInt() < std::numeric_limits<std::int16_t>::min() ||
                code.asInt() > std::numeric_limits<std::int16_t>::max()) {
                allCodes = false;
                break;
            }
            codes.push_back(static_cast<std::int16_t>(code.asInt()));
        }
        // The codes are all or nothing: one bad element leaves `codes` at its default, since a
        // message with gaps would read as a different one.
        if (allCodes) {
            record.codes = std::move(codes);
        }
    } else if (message != nullptr && message->isString()) {
        record.message = message->asString();
    }
    return true;
}

bool ResponseParser::parse(const Json::Value& value, std::vector<FriendMessageDTO>& messages) {
    messages.clear();
    if (!value.isArray()) {
        return false;
    }
    for (const Json::Value& element : value) {
        FriendMessageDTO message;
        // The single-message parse fails only for an element that is no object, so just those are
        // left out.
        if (parse(element, message)) {
            messages.push_back(std::move(message));
        }
    }
    return true;
}

bool ResponseParser::parse(const Json::Value& value, MessageWhitelistDTO& record) {
    record = MessageWhitelistDTO();
    if (!value.isArray()) {
        return false;
    }
    // Entries read before a depth failure are thrown away, so the caller never sees part of a
    // whitelist.
    if (!parseWhitelistEntries(value, record.entries, 1)) {
        record = MessageWhitelistDTO();
        return false;
    }
    return true;
}

bool ResponseParser::parse(const Json::Value& value, CatalogItemDTO& record) {
    record = CatalogItemDTO();
    std::int64_t id = 0;
    const bool hasId = JsonAccess::getInt64(value, "id", id);
    // A missing id is marked with -1, so it can't be confused with a real id 0.
    record.itemId = hasId ? static_cast<long>(id) : -1;
    const bool hasName = JsonAccess::getString(value, "name", record.name);
    const bool hasImage = JsonAccess::getString(value, "imageUrl", record.imageURL);
    const Json::Value* priceValue = JsonAccess::member(value, "price");
    std::int64_t price = 0;
    // readInt64 also takes the price as text, so 150 and "150" give the same result; "1.5" fails.
    const bool hasPrice = priceValue != nullptr && JsonAccess::readInt64(*priceValue, price);
    record.price = hasPrice ? static_cast<long>(price) : 0;
    std::string type;
    // The type and the attributes are optional: without them the record keeps its defaults and
    // stays valid.
    if (JsonAccess::getString(value, "inventoryType", type)) {
        record.inventoryType = CatalogItemsDAO::inventoryTypeFromString(type);
    }
    JsonAccess::getString(value, "attributes", record.attributes);
    return hasId && hasName && hasImage && hasPrice;
}

bool ResponseParser::parse(const Json::Value& value, std::vector<CatalogItemDTO>& items) {
    items.clear();
    if (value.isNull()) {
        return false;
    }
    const Json::Value* catalog = JsonAccess::member(value, "catalog");
    // The items sit in an array inside an array, as in {"catalog": {"items": [[item, item]]}}, and
    // only the first inner array is read.
    const Json::Value* list = catalog != nullptr ? JsonAccess::member(*catalog, "items") : nullptr;
    // An answer that does not have this shape counts as a valid, empty catalogue, not as a
    // failure.
    if (list == nullptr || !list->isArray() || list->empty() || !(*list)[0].isArray()) {
        return true;
    }
    for (const Json::Value& element : (*list)[0]) {
        CatalogItemDTO item;
        if (parse(element, item)) {
            items.push_back(std::move(item));
        }
    }
    return true;
}

// Whatever stands between the digit runs is ignored, so "2000-03-01T00:00:00" and "2000/03/01
// 00:00:00" read the same. `seconds` is written only on success.
bool ResponseParser::parseTime(const std::string& text, long& seconds) {
    static const std::size_t kMaxWidth[] = {4, 2, 2, 2, 2, 2};
    const xp::sregex digits = +xp::_d;
    long long fields[6] = {0, 0, 0, 0, 0, 0};
    std::size_t found = 0;
    // Stops after six runs, so a fraction of a second after them is not looked at.
    for (xp::sregex_iterator it(text.begin(), text.end(), digits), end; it != end && found < 6; ++it) {
        const std::string run = it->str();
        // The width is tested before the conversion; with at most four digits std::stoll can't
        // overflow and throw.
        if (run.size() > kMaxWidth[found]) {
            return false;
        }
        fields[found++] = std::stoll(run);
    }
    if (found < 6) {
        return false;
    }
    const long long year = fields[0];
    const long long month = fields[1];
    const long long day = fields[2];
    // The order matters: the month is checked first because daysInMonth uses it as a table index.
    // A second of 60 is let through for leap seconds and counts as the first second of the next
    // minute.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, static_cast<unsigned>(month)) ||
        fields[3] > 23 || fields[4] > 59 || fields[5] > 60) {
        return false;
    }
    const long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // For 2000-03-01 00:00:00 the day count is 11017, which gives 951868800.
    seconds = static_cast<long>(days * 86400 + fields[3] * 3600 + fields[4] * 60 + fields[5]);
    return true;
}

// `values` is both input and output: its keys name the headers wanted. A name that no line matches
// keeps the value it came with, and when a header is repeated the last line wins.
void ResponseParser::parseResponseHeaders(const std::string& block,
                                          std::map<std::string, std::string>& values) {
    std::vector<std::pair<std::string, xp::sregex>> patterns;
    for (const auto& entry : values) {
        // as_xpr takes the name literally, so a character such as a dot has no pattern meaning.
        // The group captures everything after the single space.
        patterns.emplace_back(entry.first, xp::icase(xp::as_xpr(entry.first)) >> ' ' >> (xp::s1 = *xp::_));
    }
    std::size_t start = 0;
    // The last line needs no "\r\n": it runs to the end of the block, and adding 2 then moves
    // `start` past the size and ends the loop. At `start` equal to the size, substr still returns
    // an empty line.
    while (start <= block.size()) {
        std::size_t end = block.find("\r\n", start);
        if (end == std::string::npos) {
            end = block.size();
        }
        const std::string line = block.substr(start, end - start);
        xp::smatch match;
        for (const auto& pattern : patterns) {
            if (xp::regex_search(line, match, pattern.second)) {
                values[pattern.first] = match[1].str();
                // A line serves one name at most, the first that matches in the map's key order.
                break;
            }
        }
        start = end + 2;
    }
}

void ResponseParser::parseResponseHeaders(const std::vector<char>& block,
                                          std::map<std::string, std::string>& values) {
    parseResponseHeaders(httphelper::charVectorToString(block), values);
}
