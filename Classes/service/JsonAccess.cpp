/*
 * Wraps JsonCpp so that callers get a bool or a pointer instead of an exception. Text enters
 * through parse, and the keyed getters then look a value up with member, check its type and only
 * then write to `out`. The two read functions take a value already in hand and also accept numbers
 * sent as text. A getter or reader that fails leaves `out` as it was, so a caller can preset a
 * default and ignore the result.
 */
#include "service/JsonAccess.h"

#include <json/json.h>

#include "engine/JsonReader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>

bool JsonAccess::parse(const std::string& text, Json::Value& root, bool allowComments) {
    eng::JsonReader::Options options;
    options.allowComments = allowComments;
    return eng::JsonReader::parse(text.data(), text.data() + text.size(), root, nullptr, options);
}

std::string JsonAccess::writeCompact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["commentStyle"] = "None";
    try {
        return Json::writeString(builder, value);
    } catch (const std::exception&) {
        // A failed write gives an empty string, which is never a valid JSON document, so the
        // caller can tell it from real output.
        return std::string();
    }
}

const Json::Value* JsonAccess::member(const Json::Value& object, const char* key) {
    // JsonCpp's find asserts on values such as arrays or strings, so the type has to be checked
    // first.
    if (!object.isObject()) {
        return nullptr;
    }
    const Json::Value* value = object.find(key, key + std::char_traits<char>::length(key));
    // An explicit null counts as absent, so callers have one pointer test for both cases.
    if (value == nullptr || value->isNull()) {
        return nullptr;
    }
    return value;
}

bool JsonAccess::getString(const Json::Value& object, const char* key, std::string& out) {
    const Json::Value* value = member(object, key);
    if (value == nullptr || !value->isString()) {
        return false;
    }
    out = value->asString();
    return true;
}

bool JsonAccess::getBool(const Json::Value& object, const char* key, bool& out) {
    const Json::Value* value = member(object, key);
    if (value == nullptr || !value->isBool()) {
        return false;
    }
    out = value->asBool();
    return true;
}

bool JsonAccess::getInt64(const Json::Value& object, const char* key, std::int64_t& out) {
    const Json::Value* value = member(object, key);
    // isInt64 checks the value and not how it was written: 5.0 passes, 5.5 does not. The isBool
    // test keeps true and false from being read as 1 and 0.
    if (value == nullptr || !value->isNumeric() || value->isBool() || !value->isInt64()) {
        return false;
    }
    out = value->asInt64();
    return true;
}

bool JsonAccess::getInt(const Json::Value& object, const char* key, int& out) {
    const Json::Value* value = member(object, key);
    // The range is that of int, so 2147483648 fails here although getInt64 would take it.
    if (value == nullptr || !value->isNumeric() || value->isBool() || !value->isInt()) {
        return false;
    }
    out = value->asInt();
    return true;
}

bool JsonAccess::readDouble(const Json::Value& value, double& out) {
    if (value.isNumeric() && !value.isBool()) {
        const double number = value.asDouble();
        if (!std::isfinite(number)) {
            return false;
        }
        out = number;
        return true;
    }
    if (!value.isString()) {
        return false;
    }
    const std::string text = value.asString();
    // Empty text must be refused here: strtod would convert nothing, yet its end pointer would
    // equal the end of the text and the result would pass as 0.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    // Only plain decimal notation: no hexadecimal, "inf" or "nan" texts.
    for (char c : text) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' ||
              c == 'E')) {
            return false;
        }
    }
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise be taken for a new one.
    errno = 0;
    const double number = std::strtod(text.c_str(), &end);
    // The end test catches text made of allowed characters that is not one number: "1.2.3" stops
    // after "1.2". ERANGE catches values such as "1e999".
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(number)) {
        return false;
    }
    out = number;
    return true;
}

bool JsonAccess::readInt64(const Json::Value& value, std::int64_t& out) {
    if (value.isNumeric() && !value.isBool()) {
        if (!value.isInt64()) {
            return false;
        }
        out = value.asInt64();
        return true;
    }
    if (!value.isString()) {
        return false;
    }
    const std::string text = value.asString();
    // Skips one optional sign. Empty text and a lone sign both leave no digits and fail the next
    // test.
    std::size_t digitsAt = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (digitsAt == text.size()) {
        return false;
    }
    for (std::size_t i = digitsAt; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    errno = 0;
    // No end pointer is needed since the loop has proved that digits follow the sign; only
    // overflow is left, as with "9223372036854775808".
    const long long number = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE) {
        return false;
    }
    out = number;
    return true;
}
