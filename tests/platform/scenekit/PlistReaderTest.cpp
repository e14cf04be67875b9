/*
 * Checks that the plist reader turns XML text into PValue trees, agrees with PlistWriter, and
 * answers broken input with a none value or nothing usable. Nesting depth is measured on the raw
 * text, and input nested far too deeply is refused.
 */
#include "scenekit/PlistReader.h"
#include "scenekit/PlistWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kit::PlistReader;
using kit::PValue;

std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

TEST(PlistReaderTest, ReadsEveryValueKind) {
    PValue v = PlistReader::parse(
        wrap("<dict><key>s</key><string>hi</string><key>i</key><integer>-12</integer>"
             "<key>r</key><real>1.25</real><key>t</key><true/><key>f</key><false/>"
             "<key>a</key><array><string>x</string><dict/></array><key>d</key><data>AAEC</data></dict>"));
    ASSERT_TRUE(v.isDict());
    EXPECT_EQ("hi", v["s"].asString());
    EXPECT_EQ(-12, v["i"].asInt());
    EXPECT_DOUBLE_EQ(1.25, v["r"].asReal());
    EXPECT_TRUE(v["t"].asBool());
    EXPECT_FALSE(v["f"].asBool(true));
    ASSERT_EQ(2u, v["a"].size());
    EXPECT_TRUE(v["a"].at(1).isDict());
    // A data element is accepted without spoiling the rest of the dictionary, but its value reads
    // as none.
    EXPECT_TRUE(v["d"].isNone());
}

TEST(PlistReaderTest, WriterOutputReadsBackEqual) {
    PValue v = PValue::dict();
    // The text holds markup characters, so it survives only if the writer escapes them and the
    // reader undoes that.
    v.set("name", PValue::string("a & <b>"));
    v.set("n", PValue::integer(-5));
    v.set("x", PValue::real(0.5));
    v.set("on", PValue::boolean(true));
    PValue list = PValue::array();
    list.append(PValue::string("{1, 2}"));
    v.set("list", list);
    EXPECT_EQ(v, PlistReader::parse(kit::PlistWriter::toXml(v)));
}

TEST(PlistReaderTest, MalformedInputReadsAsNone) {
    // The tags are balanced, so depth alone is wrong with this input.
    std::string deep;
    for (int i = 0; i < 10000; ++i) {
        deep += "<array>";
    }
    for (int i = 0; i < 10000; ++i) {
        deep += "</array>";
    }
    // The binary header is built with an explicit length of 11 because the zero bytes would
    // otherwise end the string after eight characters.
    const std::string cases[] = {
        "",
        "not a plist at all",
        "{\"json\": true}",
        wrap("<dict><key>a</key>"),
        wrap("<dict><key>a</key><string>b</string>"),
        std::string("bplist00\0\0\0", 11),
        wrap(deep),
        std::string(4096, '<'),
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        PValue v = PlistReader::parse(text);
        // Deliberately loose: a none value or an empty dictionary both pass, but no entries may be
        // salvaged from a broken document.
        EXPECT_FALSE(v.isDict() && v.size() > 0);
    }
    EXPECT_TRUE(PlistReader::parse(wrap(deep)).isNone());
    EXPECT_TRUE(PlistReader::parseFile("/nonexistent/file.plhs").isNone());
}

TEST(PlistReaderTest, NestingDepthCountsOpenContainers) {
    EXPECT_EQ(0, PlistReader::nestingDepth("<string>a</string>", 18));
    std::string s = "<dict><key>a</key><array><dict/><array></array></array></dict>";
    // The deepest chain is dict, array, array. The two containers inside the outer array are
    // siblings and do not add up to 4.
    EXPECT_EQ(3, PlistReader::nestingDepth(s.data(), s.size()));
}

}  // namespace
