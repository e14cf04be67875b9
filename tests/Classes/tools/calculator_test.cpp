/*
 * Drives the calculator by key presses and compares its two display texts with a table of expected
 * ones. A row's key string goes through press, which turns characters into button tags by tagOf
 * and hands them to a freshly made layer, so no row depends on another. Two further tests press no
 * keys: one looks at the layer built from its document, the other calls the static number
 * formatter directly, without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Classes/tools/ToolsFixture.h"
#include "engine/render/TextNode.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenekit/LHSprite.h"
#include "tools/CalculatorLayer.h"

namespace {

// Keys by character: digits, '.', + - x /, '=' result, 'C' clear, '<' delete.
int tagOf(char key) {
    switch (key) {
        case '.':
            return CalculatorLayer::kTagDot;
        case '+':
            return CalculatorLayer::kTagAdd;
        case '-':
            return CalculatorLayer::kTagSubtract;
        case 'x':
            return CalculatorLayer::kTagMultiply;
        case '/':
            return CalculatorLayer::kTagDivide;
        case '=':
            return CalculatorLayer::kTagResult;
        case 'C':
            return CalculatorLayer::kTagClear;
        case '<':
            return CalculatorLayer::kTagDelete;
        default:
            // A digit's tag is its own value, so '7' gives 7. A character without a case above
            // must be a digit, or the subtraction yields an unrelated tag.
            return key - '0';
    }
}

void press(CalculatorLayer* calculator, const std::string& keys) {
    for (char key : keys) {
        calculator->pressKey(tagOf(key));
    }
}

// The keys to press and the two texts expected once the last of them is down.
struct Case {
    const char* keys;
    const char* expression;
    const char* result;
};

class CalculatorTest : public toolstest::ToolsFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(CalculatorTest, KeysGiveTheDisplaysOfTheRules) {
    eng::Ptr<CalculatorLayer> calculator(CalculatorLayer::create());
    ASSERT_TRUE(calculator);
    press(calculator.get(), GetParam().keys);
    EXPECT_EQ(calculator->expressionText(), GetParam().expression) << GetParam().keys;
    EXPECT_EQ(calculator->resultText(), GetParam().result) << GetParam().keys;
}

// Operators apply from left to right with no precedence: 2+3x4= is (2+3)x4 = 20, and 9-1x3= is 24.
// Dividing by zero leaves the earlier result, so 6x2=5/0= still shows 12. A leading operator works
// on the last result, as in +4=+1= giving 5, and a second operator in a row is ignored, as in 3x+.
// A seventh digit is dropped. 5000x2000= is exactly ten million and stays plain, while 99999x999=
// is 99899001 and goes to exponent form.
INSTANTIATE_TEST_SUITE_P(
    Rules, CalculatorTest,
    ::testing::Values(Case{"", "0", "0"}, Case{"7+8=", "0", "15"}, Case{"2+3x4=", "0", "20"},
                      Case{"1/3=", "0", "0.333333333"}, Case{"5/2=", "0", "2.5"},
                      Case{"999999x999999=", "0", "1.0000e+12"}, Case{"99999x999=", "0", "9.9899e+07"},
                      Case{"5000x2000=", "0", "10000000"}, Case{"5/0=", "0", "0"},
                      Case{"6x2=5/0=", "0", "12"}, Case{".5", "0.5", "0"}, Case{"1..5", "1.5", "0"},
                      Case{"1234567", "123456", "0"}, Case{"1.2.3", "1.23", "0"}, Case{"+4=", "0", "4"},
                      Case{"+4=+1=", "0", "5"}, Case{"7+8=<", "0", "0"}, Case{"7+8==", "0", "15"},
                      Case{"12345.6<", "12345.6", "0"}, Case{"12<", "1", "0"}, Case{"1<", "", "0"},
                      Case{"1<<", "", "0"}, Case{"3x+", "3x", "0"}, Case{"3x+2=", "0", "6"},
                      Case{"3+<", "3", "0"}, Case{"3+45<", "3+4", "0"}, Case{"12+5C", "0", "0"},
                      Case{"9-1x3=", "0", "24"}, Case{"2-5=", "0", "-3"},
                      // A result above ten million goes on in exponent form, which is read back.
                      Case{"99999x999=+1=", "0", "9.9899e+07"},
                      // Results beyond a 32-bit integer that stay below ten million take the decimal path.
                      Case{"0-99999=x99999=", "0", "-9999800001"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // GoogleTest accepts letters, digits and underscores in a parameter name, so the signs are
        // spelled out: 7+8= becomes 7Plus8Equals. Names must also differ, so a key string may
        // stand in the table once.
        std::string name;
        for (const char* k = info.param.keys; *k != '\0'; ++k) {
            switch (*k) {
                case '.':
                    name += "Point";
                    break;
                case '+':
                    name += "Plus";
                    break;
                case '-':
                    name += "Minus";
                    break;
                case 'x':
                    name += "Times";
                    break;
                case '/':
                    name += "Over";
                    break;
                case '=':
                    name += "Equals";
                    break;
                case '<':
                    name += "Delete";
                    break;
                default:
                    name += *k;
                    break;
            }
        }
        // An empty name would be refused, and the row without keys would have one.
        return name.empty() ? std::string("Nothing") : name;
    });

using CalculatorLayoutTest = toolstest::ToolsFixture;

TEST_F(CalculatorLayoutTest, TheCalculatorIsLaidOutFromItsDocument) {
    eng::Ptr<CalculatorLayer> calculator(CalculatorLayer::create());
    ASSERT_TRUE(calculator);
    ASSERT_NE(calculator->loader(), nullptr);
    EXPECT_EQ(calculator->contentSize(), eng::Sz(760.f, 768.f));
    // Every key and label placeholder was replaced.
    for (const char* name : {"btn_number_0", "btn_dot", "btn_operation_3", "btn_result", "btn_delete",
                             "calc_ph_0", "calc_ph_equal", "calc_ph_operation", "calc_ph_result"}) {
        // The loader still finds a placeholder by name after it has left the tree, so a null
        // parent is what shows the replacement.
        EXPECT_EQ(calculator->loader()->spriteWithUniqueName(name)->parent(), nullptr) << name;
    }
}

TEST(CalculatorFormat, NumbersAreWrittenAsTheDisplayShowsThem) {
    const struct {
        double number;
        bool scientific;
        const char* text;
    } cases[] = {{3.0, false, "3"},
                 {-5.0, false, "-5"},
                 {2.5, false, "2.5"},
                 {1.0 / 3.0, false, "0.333333333"},
                 {12345678.0, true, "1.2346e+07"},
                 {2147483647.0, false, "2147483647"},
                 {-2147483648.0, false, "-2147483648"},
                 // Out of the 32-bit range or not finite: never converted to an integer.
                 {2147483648.0, false, "2147483648"},
                 {1e10, false, "10000000000"},
                 {-3e9, false, "-3000000000"},
                 {std::numeric_limits<double>::infinity(), false, "inf"},
                 {-std::numeric_limits<double>::infinity(), false, "-inf"}};
    // The flag picks exponent form with four decimals, so 12345678 rounds to 1.2346e+07. The rows
    // at and just past 2147483647 check that whole numbers keep the same plain form on both sides
    // of the integer limit.
    for (const auto& c : cases) {
        EXPECT_EQ(CalculatorLayer::stringify(c.number, c.scientific), c.text) << c.number;
    }
    // NaN is searched for instead of compared, because C libraries may write it with a sign or a
    // suffix.
    EXPECT_NE(CalculatorLayer::stringify(std::nan(""), false).find("nan"), std::string::npos);
    EXPECT_EQ(CalculatorLayer::getButtonSymbolByTag(13), "x");
    // A tag that has no symbol gives an empty string.
    EXPECT_EQ(CalculatorLayer::getButtonSymbolByTag(15), "");
}

}  // namespace
