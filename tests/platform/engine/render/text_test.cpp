/*
 * Checks text drawing in both forms: labels rasterised from a TrueType font and labels assembled
 * from glyph images on a page. Layout is tested through content size and line count, and
 * appearance by drawing the label into an off-screen target and reading pixels back. Glyph shapes
 * are not compared exactly. Instead the tests look for ink in a band, a margin or a row of
 * colours, so small rasteriser differences do not matter. The page font is the exception: its tiny
 * file is written by the fixture, so sizes and positions can be worked out to the pixel.
 */
#include "RenderFixture.h"

#include "engine/Log.h"
#include "engine/render/FontBook.h"
#include "engine/render/GlyphSheetText.h"
#include "engine/render/StrokeTextNode.h"
#include "engine/render/TextNode.h"

#include <cmath>
#include <fstream>
#include <string>

using namespace eng;
using namespace eng::test;

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Adds ways to draw a label and find its ink. Tests are skipped, not failed, when the system font
// is absent, since their widths depend on real glyphs.
class TextTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (!std::ifstream(kFont)) {
            GTEST_SKIP() << "test font missing: run scripts/setup";
        }
    }
    // The label drawn at its own size (anchor bottom-left) and read back.
    Bitmap* snapshot(GraphNode* label, RGBAf clear = RGBAf(0, 0, 0, 0)) {
        label->setAnchor(P2(0, 0));
        const Sz s = label->contentSize();
        // Sizes are rounded up so that a fractional last column or row is not cut off. The clear
        // colour is transparent by default, which lets alpha alone tell ink from background.
        render(label, static_cast<int>(std::ceil(s.w)), static_cast<int>(std::ceil(s.h)), clear);
        return target_->toBitmap();
    }
    // Rows (top-down) and columns of a bitmap that hold any ink.
    static std::vector<bool> inkRows(Bitmap* b) {
        std::vector<bool> rows(static_cast<size_t>(b->height()), false);
        for (int y = 0; y < b->height(); ++y) {
            for (int x = 0; x < b->width(); ++x) {
                // Alpha of 64 or less counts as empty, so faint antialiased edges do not widen the
                // ink.
                rows[static_cast<size_t>(y)] = rows[static_cast<size_t>(y)] || b->pixel(x, y).a > 64;
            }
        }
        return rows;
    }
    static void inkColumns(Bitmap* b, int& first, int& last) {
        // Without any ink the result is first = width and last = -1, values that fail the bounds
        // the alignment test sets.
        first = b->width();
        last = -1;
        for (int y = 0; y < b->height(); ++y) {
            for (int x = 0; x < b->width(); ++x) {
                if (b->pixel(x, y).a > 64) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
    }
};

TEST_F(TextTest, WrapsAtTheMaximumWidthAndAtNewlines) {
    TextNode* probe = TextNode::create("three", kFont, 20);
    // Measures the longest of the three words. A limit one unit above it holds any single word but
    // no two together, so three lines must result.
    const float word = probe->contentSize().w;
    TextNode* label = TextNode::create("one two three", kFont, 20);
    label->setMaxLineWidth(word + 1.f);
    ASSERT_EQ(label->lineCount(), 3u);
    EXPECT_FLOAT_EQ(label->contentSize().h, std::ceil(3 * label->lineHeight()));
    EXPECT_LE(label->contentSize().w, word + 1.f);
    Ptr<Bitmap> image(snapshot(label));
    ASSERT_TRUE(image);
    // Ink in each of the three line bands.
    const std::vector<bool> rows = inkRows(image.get());
    // Dropping the fraction of the line height shifts the third band up by less than two pixels,
    // which still leaves it over the third line.
    const int band = static_cast<int>(label->lineHeight());
    for (int line = 0; line < 3; ++line) {
        bool any = false;
        for (int y = line * band; y < (line + 1) * band && y < image->height(); ++y) {
            any = any || rows[static_cast<size_t>(y)];
        }
        EXPECT_TRUE(any) << "line " << line;
    }

    // The width limit is still set, but one letter fits easily, so only the newline breaks the
    // text.
    label->setText("a\nb");
    EXPECT_EQ(label->lineCount(), 2u);
    label->setBox(Sz(200, 0));  // width-only box: as tall as the text
    EXPECT_EQ(label->contentSize(), Sz(200, std::ceil(2 * label->lineHeight())));
    label->setBox(Sz(200, 90));
    EXPECT_EQ(label->contentSize(), Sz(200, 90));
}

TEST_F(TextTest, OutlineSurroundsTheFillWithItsColour) {
    TextNode* label = TextNode::create("I", kFont, 40);
    const float plainWidth = label->contentSize().w;
    label->setTextColor(RGBA8(255, 255, 255, 255));
    label->setOutline(RGBA8(255, 0, 0, 255), 3);
    // An outline of 3 adds its thickness on the left and on the right: 2 x 3 = 6.
    EXPECT_FLOAT_EQ(label->contentSize().w, plainWidth + 6.f);
    Ptr<Bitmap> image(snapshot(label));
    ASSERT_TRUE(image);
    // Across the middle row: transparent, then outline red, then the white stem, then red again.
    const int y = image->height() / 2;
    std::string runs;
    for (int x = 0; x < image->width(); ++x) {
        const RGBA8 p = image->pixel(x, y);
        // Turns the row into letters: '.' for see-through, 'W' for fill, 'R' for outline and '?'
        // for blended edge pixels. Repeats are merged, so a row may read ".R?W?R.", and the checks
        // below need only the order of R and W.
        const char k = p.a < 128 ? '.' : (p.g > 200 ? 'W' : (p.r > 200 && p.g < 60 ? 'R' : '?'));
        if (runs.empty() || runs.back() != k) {
            runs.push_back(k);
        }
    }
    EXPECT_NE(runs.find("R"), std::string::npos) << runs;
    EXPECT_NE(runs.find("W"), std::string::npos) << runs;
    EXPECT_LT(runs.find('R'), runs.find('W')) << runs;
    EXPECT_GT(runs.rfind('R'), runs.rfind('W')) << runs;

    label->clearOutline();
    Ptr<Bitmap> plain(snapshot(label));
    for (int x = 0; x < plain->width(); ++x) {
        const RGBA8 p = plain->pixel(x, plain->height() / 2);
        // Taking the outline off must redraw the label. A stale image would still show red here.
        EXPECT_FALSE(p.a > 128 && p.g < 60) << "red left at " << x;
    }
}

TEST_F(TextTest, AlignsInsideItsBox) {
    struct Case {
        HAlign align;
        int firstMax, lastMin;  // bounds on where the ink starts and ends
    };
    // Only one bound matters in each case: left-aligned ink starts by column 6, right-aligned ink
    // reaches at least column 190. The other bound is set so wide that it cannot fail.
    const Case cases[] = {{HAlign::Left, 6, 0}, {HAlign::Right, 200, 190}};
    for (const auto& c : cases) {
        TextNode* label = TextNode::create("Hi", kFont, 30, Sz(200, 60), c.align, VAlign::Top);
        Ptr<Bitmap> image(snapshot(label));
        int first = 0, last = 0;
        inkColumns(image.get(), first, last);
        EXPECT_LE(first, c.firstMax);
        EXPECT_GE(last, c.lastMin);
    }
    TextNode* centred = TextNode::create("Hi", kFont, 30, Sz(200, 60), HAlign::Center, VAlign::Center);
    Ptr<Bitmap> image(snapshot(centred));
    int first = 0, last = 0;
    inkColumns(image.get(), first, last);
    // Columns run from 0 to 199, so 199 - last is the empty margin on the right. Centring makes it
    // match the left margin, give or take 3 for the glyphs' own side spacing.
    EXPECT_NEAR(first, 199 - last, 3);
    const std::vector<bool> rows = inkRows(image.get());
    // In a box 60 high, centred text of size 30 leaves row 5 empty and crosses row 30.
    EXPECT_FALSE(rows[5]);
    EXPECT_TRUE(rows[30]);
}

TEST_F(TextTest, ExtraKerningChangesWidthPerGapAndColourApplies) {
    TextNode* label = TextNode::create("abcdef", kFont, 24);
    const float base = label->contentSize().w;
    label->setKerning(-2.f);
    // Six letters have five gaps, so -2 per gap takes off 10. Setting it back to 0 must restore
    // the first width exactly, which rules out adjustments that add up.
    EXPECT_NEAR(label->contentSize().w, base - 10.f, 1.f);
    label->setKerning(0.f);
    EXPECT_FLOAT_EQ(label->contentSize().w, base);
    label->setTextColor(RGBA8(0, 255, 0, 255));
    Ptr<Bitmap> image(snapshot(label));
    bool green = false;
    for (int x = 0; x < image->width(); ++x) {
        for (int y = 0; y < image->height(); ++y) {
            const RGBA8 p = image->pixel(x, y);
            // Asks for full coverage, because blended edge pixels would not show the exact colour.
            green = green || (p.a == 255 && p.g == 255 && p.r == 0);
        }
    }
    EXPECT_TRUE(green);
}

TEST_F(TextTest, GlyphsAreCachedAndOnlyAChangedLabelIsRebuilt) {
    TextNode* a = TextNode::create("cached", kFont, 18);
    TextNode* b = TextNode::create("other", kFont, 18);
    // Asking for the surface makes a label build its image if needed. It is called before each
    // count is read, so a pending rebuild cannot go unnoticed.
    a->surface();
    b->surface();
    const size_t glyphs = FontBook::instance()->cachedGlyphs();
    const unsigned aBuilds = a->rebuilds();
    const unsigned bBuilds = b->rebuilds();
    a->setText("cached");  // unchanged
    a->surface();
    EXPECT_EQ(a->rebuilds(), aBuilds);
    // The same six letters in another order need a new image for this label but no new glyph, so
    // the glyph count must stay where it was.
    a->setText("dachec");  // same letters
    a->surface();
    EXPECT_EQ(a->rebuilds(), aBuilds + 1);
    EXPECT_EQ(b->rebuilds(), bBuilds);
    EXPECT_EQ(FontBook::instance()->cachedGlyphs(), glyphs);
}

TEST_F(TextTest, MissingFontFallsBackToFixedMetrics) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    TextNode* label = TextNode::create("abcd\nef", loop_->dir().file("nofont.ttf"), 20);
    // Removed before the ASSERT because the sink refers to the local vector.
    setLogSink(nullptr);
    ASSERT_TRUE(label);
    // Without a font, each character is half the size wide and each line one size high: 4 x 10 =
    // 40 for "abcd", and 2 x 20 = 40 for two lines.
    EXPECT_EQ(label->contentSize(), Sz(40, 40));
    EXPECT_EQ(label->contentSize().h / label->fontSize(), 2.f);
    EXPECT_FALSE(lines.empty());
    Ptr<Bitmap> image(snapshot(label));
    // The centre of the first 10 x 20 cell.
    EXPECT_GT(image->pixel(5, 10).a, 200);  // box glyphs have ink
    EXPECT_EQ(TextNode::create("x", kFont, 0.f), nullptr);
}

TEST_F(TextTest, StrokeLabelRoundsItsStrokeUpToWholePixels) {
    StrokeTextNode* label = StrokeTextNode::create("Go", kFont, 20);
    const float plain = label->contentSize().w;
    label->setStroke(RGB8(10, 20, 30), 1.5f);
    // 1.5 is rounded up to 2, which then counts on both sides, so the label grows by 4 and not by
    // 3.
    EXPECT_EQ(label->outlineThickness(), 2);
    EXPECT_EQ(label->outlineColor(), RGBA8(10, 20, 30, 255));
    EXPECT_FLOAT_EQ(label->contentSize().w, plain + 4.f);
    label->setFill(RGB8(68, 51, 34));
    EXPECT_EQ(label->fill(), RGB8(68, 51, 34));
    label->setFontSize(15.f);
    // The stroke stays on while the font shrinks, so a smaller width shows that the text was
    // measured again.
    EXPECT_LT(label->contentSize().w, plain + 4.f);
}

class GlyphSheetTest : public RenderTest {
protected:
    // A page of two 4x4 glyphs, 'A' red and 'B' green, and a font file describing them.
    std::string writeFont(const std::string& name, const std::string& extra = "") {
        // The page is split at x = 4 to match the two char records below, so a wrong source
        // rectangle shows up as the wrong colour.
        Ptr<Surface> page(surfaceOf(8, 4, [](int x, int) { return x < 4 ? kRed : kGreen; }));
        Ptr<Bitmap> png(Bitmap::createFromPixels(8, 4, 4, page->rgba().data()));
        EXPECT_TRUE(png->savePng(loop_->dir().file(name + ".png")));
        const std::string path = loop_->dir().file(name + ".fnt");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned. The extra text comes last, letting a test add one
        // bad record to a good file.
        std::ofstream(path) << "info face=\"Test\" size=6\n"
                            << "common lineHeight=6 base=5 scaleW=8 scaleH=4 pages=1\n"
                            << "page id=0 file=\"" << name << ".png\"\n"
                            << "chars count=2\n"
                            << "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=1 xadvance=5 page=0\n"
                            << "char id=66 x=4 y=0 width=4 height=4 xoffset=0 yoffset=1 xadvance=5 page=0\n"
                            << "kerning first=65 second=66 amount=-1\n"
                            << extra;
        return path;
    }
};

TEST_F(GlyphSheetTest, DrawsGlyphsFromThePageWithKerning) {
    GlyphSheetText* label = GlyphSheetText::create("AB", writeFont("font"));
    ASSERT_TRUE(label);
    // Width is 5 + 5 - 1 = 9: two advances and the kerning of the pair. Height is the line height,
    // 6.
    EXPECT_EQ(label->contentSize(), Sz(9, 6));
    label->setAnchor(P2(0, 0));
    // One font unit becomes 10 pixels, so the samples below fall well inside glyphs or gaps. Rows
    // count from the bottom here: y = 55 is in the top unit of the line.
    label->setScale(10.f);
    render(label);
    EXPECT_TRUE(near(pixel(20, 30), kRed));    // A covers x 0..4, y 1..5
    EXPECT_TRUE(near(pixel(60, 30), kGreen));  // B starts at 5 - 1 = 4
    EXPECT_TRUE(near(pixel(20, 55), kClear));  // above the glyph: yoffset 1
    EXPECT_TRUE(near(pixel(85, 30), kClear));
    label->setText("A\nBZ");  // 'Z' is not in the font
    EXPECT_EQ(label->lineCount(), 2u);
    // The unknown 'Z' adds no width, and A and B no longer share a line, so both lines are 5 wide.
    // Two lines of 6 give 12.
    EXPECT_EQ(label->contentSize(), Sz(5, 12));
}

// Covers a missing file, a file without its common line, a page name that leaves the font's
// folder, and a glyph on page 3 when only one page is declared. Each must return null and log one
// line, hence four in all.
TEST_F(GlyphSheetTest, BadFontFilesAreRefused) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(GlyphSheetText::create("A", loop_->dir().file("none.fnt")), nullptr);
    const std::string noCommon = loop_->dir().file("nocommon.fnt");
    std::ofstream(noCommon) << "page id=0 file=\"x.png\"\n";
    EXPECT_EQ(GlyphSheetText::create("A", noCommon), nullptr);
    const std::string climbing = loop_->dir().file("climb.fnt");
    std::ofstream(climbing) << "common lineHeight=6 base=5 pages=1\npage id=0 file=\"../x.png\"\n";
    EXPECT_EQ(GlyphSheetText::create("A", climbing), nullptr);
    const std::string badChar = writeFont("bad", "char id=67 x=0 y=0 width=4 height=4 xadvance=5 page=3\n");
    EXPECT_EQ(GlyphSheetText::create("A", badChar), nullptr);
    setLogSink(nullptr);
    EXPECT_EQ(lines.size(), 4u);
}

}  // namespace
