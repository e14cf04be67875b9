/*
 * Feeds literal texts to ResponseParser and checks both what it returns and what it leaves in the
 * record. A missing or mistyped required member makes parse return false, yet members that could
 * be read may still be filled in. Lists drop entries they cannot use instead of failing as a
 * whole. Failure passes upwards through nested records: a bad status fails its profile, and a
 * friendship without paging fails the login. Times and response headers are tested as plain text.
 */
#include "service/ResponseParser.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Copies the text without a terminating null, so a parser has to go by the vector's size.
std::vector<char> bytes(const std::string& text) {
    return std::vector<char>(text.begin(), text.end());
}

const char* const kStatus = R"({"onLine":true,"world":"Mundo Sol"})";
const char* const kMoney = R"({"coins":120,"gems":35})";

// Arguments are pasted in as raw JSON, and an empty one leaves its member out. So "" drops
// username altogether, while "\"\"" sends one that is present but empty. The images always come
// last, which is why the optional parts can end in a comma.
std::string profile(const std::string& username, const std::string& status, const std::string& money) {
    std::string json = "{";
    if (!username.empty()) {
        json += "\"username\":" + username + ",";
    }
    if (!status.empty()) {
        json += "\"status\":" + status + ",";
    }
    if (!money.empty()) {
        json += "\"monetization\":" + money + ",";
    }
    return json + R"("images":{"small":{"url":"s.png","type":"png"}}})";
}

// Types are strict: onLine must be a real boolean, so "true" and 1 are refused, and world must be
// a non-empty string. The two are read independently, so {"onLine":1,"world":"Sol"} returns false
// but still leaves Sol in the record.
TEST(ResponseParserTest, UserStatusRules) {
    struct Case {
        const char* json;
        bool ok;
        bool online;
        const char* world;
    };
    const Case cases[] = {
        {R"({"onLine":true,"world":"Sol"})", true, true, "Sol"},
        {R"({"onLine":false,"world":"Luna"})", true, false, "Luna"},
        {R"({"onLine":"true","world":"Sol"})", false, false, "Sol"},
        {R"({"onLine":1,"world":"Sol"})", false, false, "Sol"},
        {R"({"onLine":true,"world":""})", false, true, ""},
        {R"({"onLine":true})", false, true, ""},
        {R"({"onLine":true,"world":7})", false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        UserStatusDTO status;
        EXPECT_EQ(c.ok, ResponseParser::parse(bytes(c.json), status));
        EXPECT_EQ(c.online, status.online);
        EXPECT_EQ(c.world, status.world);
    }
}

// Amounts may be numbers or strings holding a number, so "12.5" gives 12.5. A null, true, an empty
// string, "nan" and "1e999", which is too large for a double, fail and leave coins at 0. gems is
// still read as 3 in those rows.
TEST(ResponseParserTest, MonetizationRules) {
    struct Case {
        const char* json;
        bool ok;
        double coins;
        double gems;
    };
    const Case cases[] = {
        {R"({"coins":120,"gems":35})", true, 120, 35},
        {R"({"coins":"12.5","gems":"-3"})", true, 12.5, -3},
        {R"({"coins":1.5e2,"gems":0})", true, 150, 0},
        {R"({"coins":null,"gems":3})", false, 0, 3},
        {R"({"gems":3})", false, 0, 3},
        {R"({"coins":"","gems":3})", false, 0, 3},
        {R"({"coins":"abc","gems":3})", false, 0, 3},
        {R"({"coins":true,"gems":3})", false, 0, 3},
        {R"({"coins":"1e999","gems":3})", false, 0, 3},
        {R"({"coins":"nan","gems":3})", false, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        MonetizationDTO money;
        EXPECT_EQ(c.ok, ResponseParser::parse(bytes(c.json), money));
        EXPECT_DOUBLE_EQ(c.coins, money.coins);
        EXPECT_DOUBLE_EQ(c.gems, money.gems);
    }
}

// The last row has no images and still passes, so they are optional. Nested records must be valid,
// not just present: an empty world or a missing gems fails the whole profile.
TEST(ResponseParserTest, ProfileRequiresNameStatusAndMonetization) {
    struct Case {
        std::string json;
        bool ok;
    };
    const Case cases[] = {
        {profile("\"ana\"", kStatus, kMoney), true},
        {profile("\"\"", kStatus, kMoney), false},
        {profile("", kStatus, kMoney), false},
        {profile("\"ana\"", "", kMoney), false},
        {profile("\"ana\"", R"({"onLine":true,"world":""})", kMoney), false},
        {profile("\"ana\"", kStatus, ""), false},
        {profile("\"ana\"", kStatus, R"({"coins":1})"), false},
        {R"({"username":"ana","status":{"onLine":true,"world":"W"},"monetization":{"coins":1,"gems":2}})",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        ProfileDTO record;
        EXPECT_EQ(c.ok, ResponseParser::parse(bytes(c.json), record));
    }
    ProfileDTO full;
    ASSERT_TRUE(ResponseParser::parse(bytes(profile("\"ana\"", kStatus, kMoney)), full));
    EXPECT_EQ("ana", full.username);
    EXPECT_EQ("Mundo Sol", full.status.world);
    EXPECT_DOUBLE_EQ(35, full.monetization.gems);
    EXPECT_EQ("s.png", full.images.smallURL);
    EXPECT_EQ("png", full.images.smallType);
    EXPECT_EQ("", full.images.bigURL);
}

// Ids must be JSON integers, so "2002" and 2002.5 are both refused. The other failing rows each
// leave out one required member.
TEST(ResponseParserTest, FriendRules) {
    struct Case {
        const char* json;
        bool ok;
    };
    const Case cases[] = {
        {R"({"accountId":2002,"friendId":1001,"username":"bob","type":"FRIEND","status":{"onLine":false,"world":"L"}})",
         true},
        {R"({"accountId":"2002","friendId":1001,"username":"bob","type":"FRIEND","status":{"onLine":false,"world":"L"}})",
         false},
        {R"({"accountId":2002.5,"friendId":1001,"username":"bob","type":"FRIEND","status":{"onLine":false,"world":"L"}})",
         false},
        {R"({"accountId":2002,"username":"bob","type":"FRIEND","status":{"onLine":false,"world":"L"}})",
         false},
        {R"({"accountId":2002,"friendId":1001,"type":"FRIEND","status":{"onLine":false,"world":"L"}})",
         false},
        {R"({"accountId":2002,"friendId":1001,"username":"bob","status":{"onLine":false,"world":"L"}})",
         false},
        {R"({"accountId":2002,"friendId":1001,"username":"bob","type":"FRIEND"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        FriendDTO record;
        EXPECT_EQ(c.ok, ResponseParser::parse(bytes(c.json), record));
    }
    // Row 1 gives accountId as a string. That id stays 0 while friendId is still read, so callers
    // can meet a partly filled record after a failed parse.
    FriendDTO bad;
    ResponseParser::parse(bytes(cases[1].json), bad);
    EXPECT_EQ(0, bad.accountId);
    EXPECT_EQ(1001, bad.friendId);
}

TEST(ResponseParserTest, FriendListSkipsBadFriendsAndNeedsPaging) {
    const std::string good =
        R"({"accountId":2,"friendId":1,"username":"bob","type":"F","status":{"onLine":true,"world":"W"}})";
    const std::string noStatus = R"({"accountId":3,"friendId":4,"username":"eve","type":"F"})";
    FriendListDTO list;
    // Three entries go in and one comes out: the friend without a status and the bare 7 are
    // dropped. total is the server's own figure, 2 here, and need not equal the size of friends.
    ASSERT_TRUE(ResponseParser::parse(bytes("{\"friendshipList\":[" + good + "," + noStatus +
                                            ",7],\"paging\":{\"offset\":0,\"max\":50,\"total\":2}}"),
                                      list));
    ASSERT_EQ(1u, list.friends.size());
    EXPECT_EQ("bob", list.friends[0].username);
    EXPECT_EQ(50, list.max);
    EXPECT_EQ(2, list.total);
    // paging has to be an object, though it may be empty, and friendshipList may be left out.
    EXPECT_FALSE(ResponseParser::parse(bytes("{\"friendshipList\":[" + good + "]}"), list));
    EXPECT_FALSE(ResponseParser::parse(bytes("{\"friendshipList\":[],\"paging\":[1,2]}"), list));
    EXPECT_TRUE(ResponseParser::parse(bytes(R"({"paging":{}})"), list));
}

// The token must be a non-empty string. In the last row friendship is present but has no paging,
// so the list's own rule fails the login too.
TEST(ResponseParserTest, LoginNeedsTokenProfileAndPagedFriendship) {
    const std::string prof = profile("\"ana\"", kStatus, kMoney);
    const std::string friends = R"({"friendshipList":[],"paging":{"offset":0,"max":50,"total":0}})";
    struct Case {
        std::string json;
        bool ok;
    };
    const Case cases[] = {
        {"{\"access_token\":\"tok\",\"profile\":" + prof + ",\"friendship\":" + friends + "}", true},
        {"{\"access_token\":\"\",\"profile\":" + prof + ",\"friendship\":" + friends + "}", false},
        {"{\"access_token\":5,\"profile\":" + prof + ",\"friendship\":" + friends + "}", false},
        {"{\"access_token\":\"tok\",\"friendship\":" + friends + "}", false},
        {"{\"access_token\":\"tok\",\"profile\":" + prof + "}", false},
        {"{\"access_token\":\"tok\",\"profile\":" + prof + ",\"friendship\":{\"friendshipList\":[]}}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LoginDTO login;
        EXPECT_EQ(c.ok, ResponseParser::parse(bytes(c.json), login));
        EXPECT_EQ(0, login.startedLocation);
    }
    LoginDTO login;
    ASSERT_TRUE(ResponseParser::parse(bytes(cases[0].json), login));
    EXPECT_EQ("tok", login.accessToken);
    EXPECT_EQ("ana", login.profile.username);
}

// An array in message fills codes, and a string fills the message text. Codes are taken whole or
// not at all: one bad element, such as "x" or 70000, which exceeds the int16_t maximum of 32767,
// leaves codes empty, but the message stays in the list.
TEST(ResponseParserTest, MessagesArePlainOrKeyed) {
    const char* body = R"([
        {"id":42,"subject":"","message":[3,17],"sender":"bob","markRead":false,"tstamp":"2015-03-07T18:05:09Z"},
        {"id":41,"subject":"Hola","message":"hola","sender":"","markRead":true,"tstamp":"2015-03-06T10:00:00Z"},
        {"id":40,"message":[1,"x"]},
        {"id":39,"message":[70000]},
        "not an object",
        {"id":"38","markRead":"yes","tstamp":"yesterday"}
    ])";
    std::vector<FriendMessageDTO> messages;
    ASSERT_TRUE(ResponseParser::parse(bytes(body), messages));
    // Six entries give five messages, as only the bare string is dropped. The last object stays
    // although its id, markRead and tstamp are unusable; they read as 0, false and 0.
    ASSERT_EQ(5u, messages.size());
    EXPECT_EQ(42, messages[0].id);
    EXPECT_EQ((std::vector<std::int16_t>{3, 17}), messages[0].codes);
    EXPECT_EQ("", messages[0].message);
    EXPECT_EQ(1425751509, messages[0].sentDate);
    EXPECT_FALSE(messages[0].opened);
    EXPECT_TRUE(messages[1].codes.empty());
    EXPECT_EQ("hola", messages[1].message);
    EXPECT_EQ("Hola", messages[1].subject);
    EXPECT_TRUE(messages[1].opened);
    EXPECT_TRUE(messages[2].codes.empty());
    EXPECT_TRUE(messages[3].codes.empty());
    EXPECT_EQ(0, messages[4].id);
    EXPECT_FALSE(messages[4].opened);
    EXPECT_EQ(0, messages[4].sentDate);
    // The vector still holds five messages here, so this shows that a refused body empties it
    // instead of leaving old results.
    EXPECT_FALSE(ResponseParser::parse(bytes(R"({"id":1})"), messages));
    EXPECT_TRUE(messages.empty());
}

// Non-objects are skipped at both levels: "x" at the top and 3 among the first entry's children.
// The second entry has no "l" member and is still accepted.
TEST(ResponseParserTest, WhitelistTreeSkipsNonObjects) {
    const char* body =
        R"([{"i":1,"p":"Saludos","u":false,"d":false,"l":[{"i":12,"p":"Hola [USERNAME]","u":true,"d":false,"l":[]},3]},"x",
            {"i":2,"p":"Juegos","u":true,"d":true}])";
    MessageWhitelistDTO whitelist;
    ASSERT_TRUE(ResponseParser::parse(bytes(body), whitelist));
    ASSERT_EQ(2u, whitelist.entries.size());
    EXPECT_EQ(1, whitelist.entries[0].id);
    EXPECT_EQ("Saludos", whitelist.entries[0].text);
    ASSERT_EQ(1u, whitelist.entries[0].children.size());
    EXPECT_EQ(12, whitelist.entries[0].children[0].id);
    EXPECT_TRUE(whitelist.entries[0].children[0].usable);
    EXPECT_TRUE(whitelist.entries[1].deleted);
    EXPECT_FALSE(ResponseParser::parse(bytes(R"({"i":1})"), whitelist));
    EXPECT_TRUE(whitelist.entries.empty());
}

// The items sit in an array inside the items array. Of the six, 1234, 1236 and 1239 are kept: 1235
// has no name, 1237 has a string for its id, and the price of 1238 is not wholly a number. A price
// may be a string, so "500" gives 500, but an id may not.
TEST(ResponseParserTest, CatalogueReadsTheInnerArrayAndSkipsBadItems) {
    const char* body = R"({"catalog":{"items":[[
        {"id":1234,"name":"Gorro","imageUrl":"g.png","price":15,"inventoryType":"HOME","attributes":"{}","quantity":9},
        {"id":1235,"imageUrl":"x.png","price":30},
        {"id":1236,"name":"Capa","imageUrl":"c.png","price":"500","inventoryType":"visualizer"},
        {"id":"1237","name":"Bad id","imageUrl":"b.png","price":1},
        {"id":1238,"name":"Bad price","imageUrl":"b.png","price":"12abc"},
        {"id":1239,"name":"Odd","imageUrl":"o.png","price":2,"inventoryType":"SHOP"}
    ]]}})";
    std::vector<CatalogItemDTO> items;
    ASSERT_TRUE(ResponseParser::parse(bytes(body), items));
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(1234, items[0].itemId);
    EXPECT_EQ("Gorro", items[0].name);
    EXPECT_EQ("g.png", items[0].imageURL);
    EXPECT_EQ(15, items[0].price);
    // The JSON says 9, but the catalogue's quantity is not copied into the item.
    EXPECT_EQ(0, items[0].quantity);
    EXPECT_EQ(CatalogItemDTO::kInventoryTypeHome, items[0].inventoryType);
    EXPECT_EQ("{}", items[0].attributes);
    EXPECT_EQ(500, items[1].price);
    EXPECT_EQ(CatalogItemDTO::kInventoryTypeVisualizer, items[1].inventoryType);
    // An unknown inventoryType, SHOP here, becomes None and does not drop the item.
    EXPECT_EQ(CatalogItemDTO::kInventoryTypeNone, items[2].inventoryType);

    CatalogItemDTO missingId;
    EXPECT_FALSE(ResponseParser::parse(bytes(R"({"name":"n","imageUrl":"i","price":1})"), missingId));
    EXPECT_EQ(-1, missingId.itemId);

    // A catalog object with no items is a valid, empty answer, whereas a null body is an error.
    EXPECT_TRUE(ResponseParser::parse(bytes(R"({"catalog":{}})"), items));
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(ResponseParser::parse(bytes("null"), items));
}

// Sets TZ for one scope and puts the old state back in the destructor, even when an ASSERT leaves
// the test early. TZ belongs to the whole process, so a leftover value would change local time for
// later tests.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone) {
        const char* old = getenv("TZ");
        hadOld_ = old != nullptr;
        if (hadOld_) {
            // The text is copied before setenv runs, because the pointer from getenv may no longer
            // be valid once the variable changes.
            old_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneGuard() {
        if (hadOld_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            // A TZ that was not set is removed again, as setting it to an empty string is not the
            // same state.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool hadOld_ = false;
    std::string old_;
};

// The written clock time is taken as UTC. 2015-03-07 is 16501 days after 1970-01-01 and 18:05:09
// is 65109 seconds, so 16501 * 86400 + 65109 gives 1425751509.
TEST(ResponseParserTest, ParseTimeIsUTCWhateverTheTimeZone) {
    for (const char* zone : {"UTC", "America/Argentina/Buenos_Aires", "Asia/Tokyo", "XYZ+11"}) {
        SCOPED_TRACE(zone);
        TimeZoneGuard guard(zone);
        long seconds = 0;
        ASSERT_TRUE(ResponseParser::parseTime("2015-03-07T18:05:09Z", seconds));
        EXPECT_EQ(1425751509, seconds);
        // Slashes also work as separators. The -03:00 at the end is not applied; applying it would
        // give 10800 seconds more.
        ASSERT_TRUE(ResponseParser::parseTime("2015/03/07 18:05:09-03:00", seconds));
        EXPECT_EQ(1425751509, seconds);
        // Catches a parser that switches TZ for its conversion and does not put it back.
        EXPECT_STREQ(zone, getenv("TZ"));
    }
}

// Fractions of a second are dropped, so 23:59:59.999 counts as 23:59:59. Dates are checked against
// the calendar: 29 February passes in 2016 but not in 2015. The year 2000 is a leap year, which
// puts 1 March on day 11017 and gives 951868800. A date without a time is refused.
TEST(ResponseParserTest, ParseTimeRejectsShortOddAndOverlongTexts) {
    struct Case {
        const char* text;
        bool ok;
        long seconds;
    };
    const Case cases[] = {
        {"1970-01-01 00:00:00", true, 0},
        {"2016-02-29T23:59:59.999Z", true, 1456790399},
        {"2000-03-01 00:00:00", true, 951868800},
        {"2015-03-07", false, 0},
        {"", false, 0},
        {"hola", false, 0},
        {"2015-02-29 00:00:00", false, 0},
        {"2015-13-01 00:00:00", false, 0},
        {"2015-03-07 24:00:00", false, 0},
        {"99999999999999999999-03-07 18:05:09", false, 0},
        {"2015-003-07 18:05:09", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 0 is a valid result, the epoch itself, so a start value of -7 is needed to show that a
        // refused text leaves seconds untouched.
        long seconds = -7;
        EXPECT_EQ(c.ok, ResponseParser::parseTime(c.text, seconds));
        EXPECT_EQ(c.ok ? c.seconds : -7, seconds);
    }
}

// A value is found by its name, colon and a following space, ignoring case. The name may end a
// longer one, so X-GeoIP_Country_code gives UY, but without the space nothing is found. The last
// row has pattern characters in the value, which must come back as they are.
TEST(ResponseParserTest, ResponseHeadersAreFoundByNameRegardlessOfCase) {
    struct Case {
        const char* block;
        const char* expected;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nGeoIP_Country_code: AR\r\n\r\n", "AR"},
        {"HTTP/2 200\r\ngeoip_country_code: BR\r\n\r\n", "BR"},
        {"HTTP/1.1 200 OK\r\nX-GeoIP_Country_code: UY\r\n\r\n", "UY"},
        {"HTTP/1.1 200 OK\r\nGeoIP_Country_code:AR\r\n\r\n", ""},
        {"HTTP/1.1 200 OK\r\n\r\n", ""},
        {"", ""},
        {"GeoIP_Country_code: .*(\r\n", ".*("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        std::map<std::string, std::string> values{{"GeoIP_Country_code:", ""}, {"Content-Type:", ""}};
        ResponseParser::parseResponseHeaders(std::string(c.block), values);
        EXPECT_EQ(c.expected, values["GeoIP_Country_code:"]);
    }
    std::map<std::string, std::string> both{{"GeoIP_Country_code:", ""}, {"Content-Type:", ""}};
    // Uses the vector overload, the form in which a response carries its headers, and looks up two
    // names in one call.
    ResponseParser::parseResponseHeaders(std::vector<char>(bytes(cases[0].block)), both);
    EXPECT_EQ("application/json", both["Content-Type:"]);
}

// Hostile answers: every parser must fail or succeed cleanly, never crash or throw.
TEST(ResponseParserTest, HostileBodiesNeverCrashAnyParser) {
    // Besides broken syntax, these put wrong types in known members and use numbers outside the
    // integer ranges: 18446744073709551616 is one above the largest unsigned 64-bit value, and
    // -9223372036854775809 is one below the smallest signed one.
    std::vector<std::string> bodies = {
        "",
        " ",
        "null",
        "true",
        "0",
        "\"text\"",
        "[]",
        "{}",
        "{",
        "[1,2",
        "{\"a\":}",
        "\xff\xfe\x00garbage",
        "/* only a comment */",
        "1e999",
        "-1e999",
        "99999999999999999999999999999",
        "{\"onLine\":true,\"world\":{\"x\":1},\"coins\":[1],\"gems\":{},\"username\":[],\"status\":\"s\"}",
        "{\"access_token\":\"t\",\"profile\":[],\"friendship\":\"f\"}",
        "{\"catalog\":{\"items\":\"x\"}}",
        "{\"catalog\":{\"items\":[{}]}}",
        "{\"catalog\":{\"items\":[[1,null,\"x\",[],{\"id\":1e300,\"price\":1e300}]]}}",
        "{\"friendshipList\":{\"a\":1},\"paging\":{\"offset\":1e20,\"max\":\"5\",\"total\":-1e20}}",
        "[{\"id\":1e300,\"message\":{\"a\":1},\"tstamp\":99,\"markRead\":null}]",
        "[{\"i\":\"x\",\"p\":5,\"u\":\"y\",\"d\":1,\"l\":{\"a\":1}}]",
        "{\"coins\":18446744073709551616,\"gems\":-9223372036854775809}",
    };
    // A parser that recurses once per level without a limit could run out of stack on 100000
    // nested arrays.
    bodies.push_back(std::string(100000, '[') + std::string(100000, ']'));
    // Already malformed at the second brace, since an object needs a member name there.
    bodies.push_back(std::string(5000, '{') + "\"a\":1" + std::string(5000, '}'));
    std::string deepWhitelist = "[";
    for (int i = 0; i < 40; ++i) {
        deepWhitelist += "{\"i\":1,\"l\":[";
    }
    deepWhitelist += std::string(40, ']') + "]";
    bodies.push_back(deepWhitelist);

    for (const std::string& text : bodies) {
        // The trace is cut to 60 characters because one body is 200000 long.
        SCOPED_TRACE(text.substr(0, 60));
        const std::vector<char> body = bytes(text);
        UserStatusDTO status;
        MonetizationDTO money;
        ImageDTO images;
        ProfileDTO prof;
        FriendDTO friendRecord;
        FriendListDTO friends;
        LoginDTO login;
        FriendMessageDTO message;
        std::vector<FriendMessageDTO> messages;
        MessageWhitelistDTO whitelist;
        CatalogItemDTO item;
        std::vector<CatalogItemDTO> items;
        // Results are ignored in this block, as only an escaping exception counts.
        EXPECT_NO_THROW({
            ResponseParser::parse(body, status);
            ResponseParser::parse(body, money);
            ResponseParser::parse(body, images);
            ResponseParser::parse(body, prof);
            ResponseParser::parse(body, friendRecord);
            ResponseParser::parse(body, friends);
            ResponseParser::parse(body, login);
            ResponseParser::parse(body, message);
            ResponseParser::parse(body, messages);
            ResponseParser::parse(body, whitelist);
            ResponseParser::parse(body, item);
            ResponseParser::parse(body, items);
        });
        // No body holds a complete login or profile, so both parsers must refuse each one.
        EXPECT_FALSE(ResponseParser::parse(body, login));
        EXPECT_FALSE(ResponseParser::parse(body, prof));
        // Amounts must never end up as infinity or NaN, even after a failed parse.
        EXPECT_TRUE(std::isfinite(money.coins) && std::isfinite(money.gems));
    }
    MessageWhitelistDTO deep;
    // A refused whitelist must leave no partial tree behind.
    EXPECT_FALSE(ResponseParser::parse(bytes(deepWhitelist), deep));
    EXPECT_TRUE(deep.entries.empty());
}

}  // namespace
