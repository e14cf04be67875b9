/*
 * Checks how a PValue turns loosely typed document data into numbers, flags and geometry, and how
 * containers answer bad lookups. Conversions take a default, which comes back when the value
 * cannot be read as a whole. Reading with [] and at() yields a none value on a miss, so lookups
 * can be chained, while find() gives a pointer for changes in place or null.
 */
#include "scenekit/PValue.h"

#include <gtest/gtest.h>

namespace {

using kit::PValue;

TEST(PValueTest, ScalarsCoerceFromStringsAndNumbers) {
    struct Case {
        PValue v;
        long long i;
        double r;
        bool b;
    };
    // Blanks around a number are ignored, and integers drop the fraction: " 1.5 " reads as 1 and
    // 2.75 as 2.
    const Case cases[] = {
        {PValue::string("true"), 1, 0.0, true}, {PValue::string("false"), 0, 0.0, false},
        {PValue::string("0"), 0, 0.0, false},   {PValue::string(" 1.5 "), 1, 1.5, true},
        {PValue::string("-3"), -3, -3.0, true}, {PValue::integer(7), 7, 7.0, true},
        {PValue::real(2.75), 2, 2.75, true},    {PValue::boolean(true), 1, 1.0, true},
        {PValue::string("YES"), 1, 0.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v.asString());
        // No row expects 99, so falling back to the default would show.
        EXPECT_EQ(c.i, c.v.asInt(99));
        // The r column is not compared for these words.
        if (c.v.asString() != "true" && c.v.asString() != "false" && c.v.asString() != "YES") {
            EXPECT_DOUBLE_EQ(c.r, c.v.asReal(99.0));
        }
        // The default is the opposite of the expected flag, so a fallback cannot pass unnoticed.
        EXPECT_EQ(c.b, c.v.asBool(!c.b));
    }
}

TEST(PValueTest, UnreadableScalarsGiveTheDefault) {
    for (const PValue& v :
         {PValue::string("abc"), PValue::string(""), PValue::string("1.5x"), PValue::string("nan"),
          PValue::string("inf"), PValue(), PValue::dict(), PValue::array()}) {
        SCOPED_TRACE(v.asString("<container>"));
        EXPECT_EQ(42, v.asInt(42));
        EXPECT_DOUBLE_EQ(4.5, v.asReal(4.5));
        EXPECT_TRUE(v.asBool(true));
    }
    // Huge numbers clamp instead of overflowing the integer conversion.
    EXPECT_GT(PValue::string("1e300").asInt(), 0);
    EXPECT_LT(PValue::real(-1e300).asInt(), 0);
}

TEST(PValueTest, GeometryFromBraceStrings) {
    EXPECT_EQ(eng::P2(10, -20.5f), PValue::string("{10, -20.5}").asPoint());
    EXPECT_EQ(eng::Sz(64, 32), PValue::string("{64,32}").asSize());
    EXPECT_EQ(eng::Box(1, 2, 3, 4), PValue::string("{{1, 2}, {3, 4}}").asRect());
    // 0.5 is 127.5 on the byte scale and rounds to 128; the fourth number is dropped.
    EXPECT_EQ(eng::RGB8(255, 0, 128), PValue::string("{{1, 0}, {0.5, 1}}").asColor());
    // Components are limited to 0 to 1 first, so 2 gives 255 and -1 gives 0.
    EXPECT_EQ(eng::RGB8(255, 255, 0), PValue::string("{2, 1, -1}").asColor());

    const eng::P2 def(7, 7);
    // Wrong counts, unbalanced braces and trailing text all give the full default, never a
    // half-read point.
    for (const char* bad : {"", "10, 20", "{10}", "{1, 2, 3}", "{{1, 2}", "{a, b}", "{1,, 2}x", "}{1, 2}"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(def, PValue::string(bad).asPoint(def));
    }
    EXPECT_EQ(eng::Box(9, 9, 9, 9), PValue::string("{1, 2}").asRect(eng::Box(9, 9, 9, 9)));
    EXPECT_EQ(def, PValue::integer(3).asPoint(def));
}

TEST(PValueTest, ContainersAnswerNoneForMissingAndWrongKinds) {
    PValue root = PValue::dict();
    root.set("list", PValue::array());
    root.find("list")->append(PValue::string("a"));
    EXPECT_EQ("a", root["list"].at(0).asString());
    EXPECT_TRUE(root["list"].at(5).isNone());
    EXPECT_TRUE(root["missing"]["deeper"].isNone());
    EXPECT_TRUE(root["list"]["key"].isNone());
    EXPECT_EQ(nullptr, root.find("missing"));

    PValue text = PValue::string("x");
    // Changing a value of the wrong kind reports false and leaves it as it was.
    EXPECT_FALSE(text.set("k", PValue::integer(1)));
    EXPECT_FALSE(text.append(PValue::integer(1)));
    EXPECT_EQ(0u, text.size());
}

}  // namespace
