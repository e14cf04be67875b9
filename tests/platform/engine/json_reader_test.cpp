/*
 * Runs a table of JSON texts through the reader and checks that nothing is thrown, that each
 * verdict is as listed, and that a refused text yields an error message and leaves the caller's
 * value as it was.
 */
#include "engine/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::JsonReader;

// nested(2) gives "[[]]": valid JSON whose only difficulty is its depth.
std::string nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonReader, NeverThrowsAndLeavesTheValueAloneOnBadText) {
    // The 200000 levels would exhaust the stack of a parser that recursed without a limit. The
    // text with a NUL inside is built with its length, 9, because a plain literal would end at the
    // NUL.
    const struct {
        std::string text;
        bool strict;
        bool ok;
    } cases[] = {
        {"{\"a\": [1, 2, {\"b\": null}]}", false, true},
        {nested(JsonReader::kMaxDepth - 1), false, true},
        {nested(JsonReader::kMaxDepth + 2), false, false},
        {nested(200000), false, false},
        {"{\"a\": 1", false, false},
        {"", false, false},
        {std::string("{\"a\":\"\0\"}", 9), false, true},
        {"[1] trailing", true, false},
        {"{\"a\": 1, \"a\": 2}", true, false},
        {"{\"a\": 1, \"a\": 2}", false, true},
        {"[NaN]", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        Json::Value root("kept");
        std::string errors;
        JsonReader::Options options;
        options.strict = c.strict;
        bool ok = false;
        EXPECT_NO_THROW(
            ok = JsonReader::parse(c.text.data(), c.text.data() + c.text.size(), root, &errors, options));
        EXPECT_EQ(ok, c.ok) << errors;
        if (!c.ok) {
            EXPECT_EQ(root.asString(), "kept");
            EXPECT_FALSE(errors.empty());
        }
    }
}

}  // namespace
