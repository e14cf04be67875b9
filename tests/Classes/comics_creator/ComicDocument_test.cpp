/*
 * Checks how a comic page is read from and written to JSON, with text built by hand so that one
 * detail at a time can be wrong. Faults are handled at two levels: a fault in the version, layout,
 * canvas size or overall structure makes read() fail and leaves the target alone, while a fault
 * inside one asset drops that asset and the page still reads. Two parameterised suites cover these
 * levels, each with a helper that assembles the text around the faulty part. The remaining tests
 * cover round trips, member order, a missing text and the rule that ties pictures to category
 * folders.
 */
#include "comics_creator/ComicDocument.h"

#include <gtest/gtest.h>

#include <string>

#include "comics_creator/CategoryTags.h"

using comicscreatorv2::ComicDocument;
using comicscreatorv2::ComicDocumentAsset;

namespace {

// Later tests cut this text apart by searching for the first "[{" and "}]", so the assets have to
// stay ahead of the format, whose array uses the same brackets.
const std::string kExample =
    R"({"assets":[{"category":4,"extra":"","flip":false,"image":"characters/tarvelo/t1.png","rotation":0.0,)"
    R"("scale":1.0,"x":300.0,"y":400.0,"z":1}],"canvasSize":{"h":768.0,"w":1024.0},)"
    R"("format":[{"h":1.0,"w":1.0,"x":0.0,"y":0.0}],"version":2})";

// The example with one asset whose member `key` holds `value` (raw JSON).
std::string withAssetMember(const std::string& key, const std::string& value) {
    std::string base = R"({"category":4,"extra":"","flip":false,"image":"characters/tarvelo/t1.png",)"
                       R"("rotation":0.0,"scale":1.0,"x":300.0,"y":400.0,"z":1})";
    // The quotes and colon belong to the search text, so that the key x finds its own member and
    // not the x inside "extra". The key has to be one of those in base, since the search result is
    // not checked.
    const std::string needle = "\"" + key + "\":";
    size_t at = base.find(needle);
    size_t start = at + needle.size();
    // A bare value ends at the next comma or closing brace. A quoted one ends just past its
    // closing quote, so that the whole string is replaced. For z with 1.5, start is at the 1 and
    // end at the brace, which gives "z":1.5}.
    size_t end = base.find_first_of(",}", start);
    if (base[start] == '"') {
        end = base.find('"', start + 1) + 1;
    }
    std::string element = base.substr(0, start) + value + base.substr(end);
    return R"({"version":2,"format":[{"x":0,"y":0,"w":1,"h":1}],"canvasSize":{"w":1024,"h":768},"assets":[)" +
           element + "]}";
}

TEST(ComicDocumentTest, TheDocumentOfTheFormatDescriptionReadsWithEveryValue) {
    ComicDocument doc;
    ASSERT_TRUE(ComicDocument::read(kExample, doc));
    EXPECT_EQ(doc.canvasSize, eng::Sz(1024.f, 768.f));
    ASSERT_EQ(doc.format.panels.size(), 1u);
    EXPECT_EQ(doc.format.panels[0], eng::Box(0.f, 0.f, 1.f, 1.f));
    ASSERT_EQ(doc.assets.size(), 1u);
    const ComicDocumentAsset& a = doc.assets[0];
    EXPECT_EQ(a.image, "characters/tarvelo/t1.png");
    EXPECT_EQ(a.category, 4u);
    EXPECT_EQ(a.x, 300.f);
    EXPECT_EQ(a.y, 400.f);
    EXPECT_EQ(a.z, 1);
}

// Values such as 0.1 and a third have no exact binary form, so they come back equal only if enough
// digits are written. The text adds a quote, a line break and letters outside ASCII.
TEST(ComicDocumentTest, WhatIsWrittenReadsBackToTheSameValuesWithThirdsAndText) {
    ComicDocument doc;
    doc.format = comicscreatorv2::ComicFormat::all()[2];
    doc.canvasSize = eng::Sz(853.3333f, 640.f);
    ComicDocumentAsset bubble;
    bubble.x = 0.1f;
    bubble.y = 1.f / 3.f;
    bubble.scale = 1.7f;
    bubble.flip = true;
    bubble.rotation = -37.5f;
    bubble.z = 2;
    bubble.image = "dialogs/round.png";
    bubble.category = 2;
    bubble.extra = "¡Hola \"amigo\"!\nñ";
    doc.assets.push_back(bubble);
    const std::string text = doc.write();
    // The bubble's text contains a line break, so this also shows that the break was escaped and
    // not written raw.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(": "), std::string::npos) << "compact";
    ComicDocument back;
    ASSERT_TRUE(ComicDocument::read(text, back));
    EXPECT_TRUE(back == doc);
}

// The asset's members stand in reverse alphabetical order, and whole numbers stand where fractions
// are allowed. An asset that failed to read would be skipped, so the size check shows that all its
// members were accepted.
TEST(ComicDocumentTest, MembersReadInAnyOrder) {
    const std::string text =
        R"({"version":2,"assets":[{"z":1,"y":2,"x":1,"scale":1,"rotation":0,"image":"objects/toys/ball.png",)"
        R"("flip":true,"extra":"","category":11}],"format":[{"w":0.5,"h":1,"y":0,"x":0}],"canvasSize":{"w":10,"h":5}})";
    ComicDocument doc;
    ASSERT_TRUE(ComicDocument::read(text, doc));
    ASSERT_EQ(doc.assets.size(), 1u);
    EXPECT_TRUE(doc.assets[0].flip);
}

// The name becomes the suffix of the test's name, so it has to be unique in the list and made of
// letters, digits and underscores.
struct BadPage {
    const char* name;
    std::string text;
};

class UnreadablePageTest : public ::testing::TestWithParam<BadPage> {};

// The size of 7 by 7 is a marker: it would be lost if read() filled the target before it had
// accepted the whole page. The reason is an optional third argument and has to be filled in on
// failure.
TEST_P(UnreadablePageTest, FailsAndLeavesTheTargetAsItWas) {
    ComicDocument doc;
    doc.canvasSize = eng::Sz(7.f, 7.f);
    std::string why;
    EXPECT_FALSE(ComicDocument::read(GetParam().text, doc, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(doc.canvasSize, eng::Sz(7.f, 7.f));
    EXPECT_TRUE(doc.assets.empty());
}

// These two members are well formed, so a case that uses them fails because of the one part it
// replaces.
const char* kPanel = R"("format":[{"x":0,"y":0,"w":1,"h":1}])";
const char* kSize = R"("canvasSize":{"w":1024,"h":768})";

// Joins the parts into one object and leaves out an empty part, which is how the cases with a
// missing member are made. The comma depends on whether something already follows the brace, so
// page("", kPanel, kSize) starts with the format and has no stray comma.
std::string page(const std::string& version, const std::string& format, const std::string& size,
                 const std::string& assets = R"("assets":[])") {
    std::string s = "{";
    for (const std::string& part : {version, format, size, assets}) {
        if (!part.empty()) {
            s += (s.size() > 1 ? "," : "") + part;
        }
    }
    return s + "}";
}

// A bad panel fails the page, whereas a bad asset would only be skipped. The width 1e300 is valid
// JSON but does not fit a float, NaN is no JSON number, and the 5000 nested arrays have to end in
// an ordinary failure however deep the nesting goes.
INSTANTIATE_TEST_SUITE_P(
    Pages, UnreadablePageTest,
    ::testing::Values(
        BadPage{"not_json", "{\"version\":2,"}, BadPage{"empty", ""}, BadPage{"an_array", "[]"},
        BadPage{"version_1", page(R"("version":1)", kPanel, kSize)},
        BadPage{"version_text", page(R"("version":"2")", kPanel, kSize)},
        BadPage{"version_2_5", page(R"("version":2.5)", kPanel, kSize)},
        BadPage{"no_version", page("", kPanel, kSize)},
        BadPage{"no_format", page(R"("version":2)", "", kSize)},
        BadPage{"no_canvas", page(R"("version":2)", kPanel, "")},
        BadPage{"no_assets", page(R"("version":2)", kPanel, kSize, "")},
        BadPage{"assets_object", page(R"("version":2)", kPanel, kSize, R"("assets":{})")},
        BadPage{"canvas_zero", page(R"("version":2)", kPanel, R"("canvasSize":{"w":0,"h":768})")},
        BadPage{"canvas_negative", page(R"("version":2)", kPanel, R"("canvasSize":{"w":1024,"h":-1})")},
        BadPage{"canvas_overflow", page(R"("version":2)", kPanel, R"("canvasSize":{"w":1e300,"h":768})")},
        BadPage{"canvas_text", page(R"("version":2)", kPanel, R"("canvasSize":{"w":"1024","h":768})")},
        BadPage{"panel_zero", page(R"("version":2)", R"("format":[{"x":0,"y":0,"w":0,"h":1}])", kSize)},
        BadPage{"panel_text", page(R"("version":2)", R"("format":[{"x":"0","y":0,"w":1,"h":1}])", kSize)},
        BadPage{"panel_number", page(R"("version":2)", R"("format":[3])", kSize)},
        BadPage{"deep", std::string(5000, '[') + std::string(5000, ']')},
        BadPage{"special_float", page(R"("version":2)", kPanel, R"("canvasSize":{"w":NaN,"h":768})")}),
    [](const ::testing::TestParamInfo<BadPage>& info) { return std::string(info.param.name); });

// The value is raw JSON, so a case that wants a string brings its own quotes: "\"300\"" is text,
// 300 would be a number.
struct BadAsset {
    const char* name;
    const char* key;
    const char* value;
};

class SkippedAssetTest : public ::testing::TestWithParam<BadAsset> {};

TEST_P(SkippedAssetTest, IsSkippedWhileThePageStillReads) {
    ComicDocument doc;
    ASSERT_TRUE(ComicDocument::read(withAssetMember(GetParam().key, GetParam().value), doc));
    EXPECT_TRUE(doc.assets.empty());
}

// 1e39 is beyond the largest float, and 4294967296 is 2 to the 32nd, which would become 0 if cut
// to 32 bits. The ball is a proper picture of category 11, but the asset says 4. The climbing path
// starts with the right folder, so comparing the beginning is not enough. The doubled backslashes
// leave a single one after JSON decoding. The cases with \x bytes are not valid UTF-8: a lead byte
// without its continuation, an overlong form and an encoded surrogate.
INSTANTIATE_TEST_SUITE_P(
    Assets, SkippedAssetTest,
    ::testing::Values(BadAsset{"x_text", "x", "\"300\""}, BadAsset{"x_huge", "x", "1e39"},
                      BadAsset{"scale_bool", "scale", "true"}, BadAsset{"rotation_null", "rotation", "null"},
                      BadAsset{"flip_number", "flip", "1"}, BadAsset{"z_fraction", "z", "1.5"},
                      BadAsset{"z_too_big", "z", "4294967296"},
                      BadAsset{"category_negative", "category", "-4"},
                      BadAsset{"category_text", "category", "\"4\""},
                      BadAsset{"category_13", "category", "13"}, BadAsset{"category_parent", "category", "3"},
                      BadAsset{"image_other_folder", "image", "\"objects/toys/ball.png\""},
                      BadAsset{"image_climbs", "image", "\"characters/tarvelo/../../../../etc/passwd\""},
                      BadAsset{"image_absolute", "image", "\"/characters/tarvelo/t1.png\""},
                      BadAsset{"image_backslash", "image", "\"characters/tarvelo\\\\t1.png\""},
                      BadAsset{"image_folder_only", "image", "\"characters/tarvelo/\""},
                      BadAsset{"image_number", "image", "7"}, BadAsset{"extra_number", "extra", "5"},
                      BadAsset{"extra_not_utf8", "extra", "\"\xC3\x28 hola\""},
                      BadAsset{"extra_overlong", "extra", "\"\xC0\xAF\""},
                      BadAsset{"extra_surrogate", "extra", "\"\xED\xA0\x80\""},
                      BadAsset{"image_not_utf8", "image", "\"characters/tarvelo/r\xD1und.png\""}),
    [](const ::testing::TestParamInfo<BadAsset>& info) { return std::string(info.param.name); });

TEST(ComicDocumentTest, ASkippedAssetLeavesItsNeighboursInOrder) {
    std::string text = kExample;
    // Cuts out the object with both braces: it starts one past the square bracket, and the
    // distance between the two matches is exactly its length.
    const std::string element = text.substr(text.find("[{") + 1, text.find("}]") - text.find("[{"));
    std::string other = element;
    other.replace(other.find("t1.png"), 6, "t2.png");
    // The element in the middle has an unknown category and lacks the other members, so it is
    // dropped, and the second picture has to move up to index 1.
    text.replace(text.find("[{") + 1, element.size(), element + ",{\"category\":99}," + other);
    ComicDocument doc;
    ASSERT_TRUE(ComicDocument::read(text, doc));
    ASSERT_EQ(doc.assets.size(), 2u);
    EXPECT_EQ(doc.assets[0].image, "characters/tarvelo/t1.png");
    EXPECT_EQ(doc.assets[1].image, "characters/tarvelo/t2.png");
}

TEST(ComicDocumentTest, AMissingExtraReadsAsNoText) {
    std::string text = kExample;
    // 11 is the length of "extra":"", with its comma; leaving the comma behind would make the text
    // invalid. An absent text is accepted, while one of the wrong type costs the asset its place.
    text.erase(text.find("\"extra\":\"\","), 11);
    ComicDocument doc;
    ASSERT_TRUE(ComicDocument::read(text, doc));
    ASSERT_EQ(doc.assets.size(), 1u);
    EXPECT_EQ(doc.assets[0].extra, "");
}

TEST(ComicDocumentTest, EveryCategoryFolderAcceptsItsOwnPicturesOnly) {
    for (unsigned tag = 0; tag <= 13; ++tag) {
        const std::string folder = comicscreatorv2::categoryFolder(tag);
        SCOPED_TRACE(tag);
        // Tags 0 and 13 are out of range, and 3 and 8 are parents without pictures. They have no
        // folder, so the path checks below would have nothing to build on.
        if (tag == 0 || tag == 3 || tag == 8 || tag == 13) {
            EXPECT_TRUE(folder.empty());
            continue;
        }
        EXPECT_TRUE(comicscreatorv2::isImageOfCategory(folder + "/a.png", tag));
        EXPECT_TRUE(comicscreatorv2::isImageOfCategory(folder + "/thumbs/a.png", tag));
        // For characters/pets this gives characters/petsx/a.png, which shares the beginning but
        // not the folder. The two paths after it contain an empty and a dot segment, which are
        // refused even though a file system would find the same file.
        EXPECT_FALSE(comicscreatorv2::isImageOfCategory(folder + "x/a.png", tag));
        EXPECT_FALSE(comicscreatorv2::isImageOfCategory(folder + "//a.png", tag));
        EXPECT_FALSE(comicscreatorv2::isImageOfCategory(folder + "/./a.png", tag));
    }
}

}  // namespace
