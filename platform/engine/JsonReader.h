#pragma once

#include <string>

#include <json/value.h>

namespace eng {

// The one way text from outside (service answers, cloud listings, stored preferences and settings) is
// read as JSON: it never throws, whatever the input, and nesting deeper than kMaxDepth fails the parse
// instead of exhausting the stack. The reader itself never asserts; callers still check each value's
// type before converting it.
class JsonReader {
public:
    static constexpr int kMaxDepth = 64;

    struct Options {
        bool allowComments = true;
        // Nothing but blanks may follow the value, and a key may appear only once in an object.
        bool strict = false;
        bool allowSpecialFloats = false;
    };

    // False when the text is not JSON or nests too deeply; `root` is left alone then and `errors`
    // (when given) says why.
    static bool parse(const char* begin, const char* end, Json::Value& root, std::string* errors = nullptr);
    static bool parse(const char* begin, const char* end, Json::Value& root, std::string* errors,
                      const Options& options);
    static bool parse(const std::string& text, Json::Value& root, std::string* errors = nullptr) {
        return parse(text.data(), text.data() + text.size(), root, errors);
    }
};

}  // namespace eng
