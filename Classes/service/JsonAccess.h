#pragma once

#include <cstdint>
#include <string>

#include <json/value.h>

#include "engine/JsonReader.h"

// Reading and writing of service JSON that never throws and never asserts: parsing has a nesting
// limit, and every accessor checks the type, so that a value of the wrong type reads as missing.
class JsonAccess {
public:
    static constexpr int kMaxDepth = eng::JsonReader::kMaxDepth;

    static bool parse(const std::string& text, Json::Value& root, bool allowComments = true);
    // The compact writer: no spaces, keys in ascending byte order, no final line feed.
    static std::string writeCompact(const Json::Value& value);

    // The member, or nullptr when `object` is not an object or lacks it (or holds null there).
    static const Json::Value* member(const Json::Value& object, const char* key);
    static bool getString(const Json::Value& object, const char* key, std::string& out);
    static bool getBool(const Json::Value& object, const char* key, bool& out);
    // JSON numbers with an integral value in range only.
    static bool getInt64(const Json::Value& object, const char* key, std::int64_t& out);
    static bool getInt(const Json::Value& object, const char* key, int& out);
    // A finite JSON number, or a text holding a decimal number.
    static bool readDouble(const Json::Value& value, double& out);
    // An integral JSON number, or a text holding a decimal integer.
    static bool readInt64(const Json::Value& value, std::int64_t& out);
};
