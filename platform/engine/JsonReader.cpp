/*
 * Wraps the JsonCpp reader so that failure comes back as false plus a message. Limits and options
 * are set on a builder for each parse, and the result reaches the caller's root only after
 * success.
 */
#include "engine/JsonReader.h"

#include <json/json.h>

#include <exception>
#include <memory>

namespace eng {

bool JsonReader::parse(const char* begin, const char* end, Json::Value& root, std::string* errors) {
    return parse(begin, end, root, errors, Options());
}

bool JsonReader::parse(const char* begin, const char* end, Json::Value& root, std::string* errors,
                       const Options& options) {
    // An empty range passes this test and is left to the parser; only null or reversed bounds stop
    // here.
    if (begin == nullptr || end == nullptr || end < begin) {
        if (errors) {
            *errors = "no text";
        }
        return false;
    }
    Json::CharReaderBuilder builder;
    builder["allowComments"] = options.allowComments;
    builder["collectComments"] = false;
    builder["stackLimit"] = kMaxDepth;
    builder["allowSpecialFloats"] = options.allowSpecialFloats;
    // With strict set, {"a":1,"a":2} and {"a":1} x both fail.
    if (options.strict) {
        builder["failIfExtra"] = true;
        builder["rejectDupKeys"] = true;
    }
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // Parsed into a local value, so a failure halfway leaves root untouched.
    Json::Value parsed;
    std::string why;
    bool ok = false;
    try {
        ok = reader->parse(begin, end, &parsed, &why);
    } catch (const std::exception&) {
        // The reader reports its nesting limit by throwing.
        ok = false;
        why = "nested too deeply";
    }
    if (!ok) {
        // Trims the line end from the parser's message so it fits into a log line.
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) {
            why.pop_back();
        }
        if (errors) {
            *errors = why.empty() ? "not JSON" : why;
        }
        return false;
    }
    root = std::move(parsed);
    return true;
}

}  // namespace eng
