#pragma once

#include <string>
#include <utility>
#include <vector>

// The parameters of a page's native call, from the call's JSON text: the members of its "params" object
// as (name, text) pairs in name order. Texts are taken as they are, numbers and booleans as their
// JSON text (1399 gives "1399"), other kinds (null, arrays, objects) are skipped.
class NativeCallParams {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // False, and `out` emptied, when the text is not a JSON object or its "params" is not an object;
    // a missing "params" gives true with no pairs. Bounded in size and nesting.
    static bool parse(const std::string& json, Pairs& out);
    static constexpr size_t kMaxBytes = 64 * 1024;

    // The value of `name` in `pairs`; `fallback` when it is absent.
    static std::string value(const Pairs& pairs, const std::string& name, const std::string& fallback = "");
    static bool has(const Pairs& pairs, const std::string& name);
};
