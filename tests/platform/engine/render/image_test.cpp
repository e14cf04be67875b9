/*
 * Checks how bitmaps travel to and from PNG, JPEG and raw pixel buffers, and which inputs the
 * codec turns away. Most bitmaps come from one small synthetic pattern, are encoded in memory or
 * saved to the loop's folder, and are decoded again for comparison. Several malformed inputs are
 * made by patching or cutting what the encoder has just produced, so they differ from a good file
 * in one known place. The last test moves from files to surfaces and checks how narrow pixel
 * formats change the stored colours.
 */
#include "RenderFixture.h"

#include "engine/Log.h"
#include "engine/render/ImageCodec.h"

#include <fstream>
#include <iterator>
#include <string>

using namespace eng;
using namespace eng::test;

namespace {

using ImageTest = RenderTest;

// Builds an 8 x 4 pattern whose neighbours differ sharply in red and whose green rises by 8 per
// pixel, so swapped rows, columns or channels show up in a comparison. With 4 bytes per pixel,
// alpha rises the same way from 0 to 248. Pixel 9 is column 1, row 1: 1 + 1 is even, so red is
// 250, while green and alpha are 72.
Bitmap* checker(int bpp) {
    std::vector<uint8_t> px(8 * 4 * static_cast<size_t>(bpp));
    for (int i = 0; i < 32; ++i) {
        uint8_t* p = &px[static_cast<size_t>(i) * bpp];
        const bool on = ((i % 8) + (i / 8)) % 2 == 0;
        p[0] = on ? 250 : 10;
        p[1] = static_cast<uint8_t>(i * 8);
        p[2] = 100;
        if (bpp == 4) {
            p[3] = static_cast<uint8_t>(i * 8);
        }
    }
    return Bitmap::createFromPixels(8, 4, bpp, px.data());
}

// The first pixel has alpha 0 but red 250, so equality also demands that colour under full
// transparency survives. An encoder or decoder that premultiplied alpha would lose it.
TEST_F(ImageTest, PngRoundTripKeepsEveryPixelAndAlpha) {
    Bitmap* original = checker(4);
    const std::vector<uint8_t> png = original->encodePng();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    Bitmap* back = Bitmap::createFromBytes(png.data(), png.size());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->hasAlpha());
    EXPECT_EQ(back->pixels(), original->pixels());
}

// Finds the frame header of a JPEG: its marker (0xC0 = baseline) and its component count.
bool frameHeader(const std::vector<uint8_t>& jpg, int& marker, int& components) {
    // Starts after the two-byte start-of-image marker. The bound keeps the component count at i +
    // 9 inside the buffer, and it covers the marker and length bytes as well.
    for (size_t i = 2; i + 9 < jpg.size();) {
        if (jpg[i] != 0xFF) {
            return false;
        }
        const int m = jpg[i + 1];
        const size_t len = (static_cast<size_t>(jpg[i + 2]) << 8) | jpg[i + 3];
        // 0xC4, 0xC8 and 0xCC lie in the same range but are not frame headers: they are the
        // Huffman table, a reserved marker and the arithmetic coding table.
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            marker = m;
            // Offset 9 follows the marker (2 bytes), length (2), sample precision (1), height (2)
            // and width (2).
            components = jpg[i + 9];
            return true;
        }
        // The stored length counts its own two bytes but not the marker, hence the extra 2. That
        // also moves the walk forward when the length is 0.
        i += 2 + len;
    }
    return false;
}

// The source has four channels, so three components in the frame show that alpha is dropped on the
// way to JPEG.
TEST_F(ImageTest, JpegIsBaselineWithThreeComponentsAndQualityMatters) {
    Bitmap* original = checker(4);
    const std::vector<uint8_t> q70 = original->encodeJpeg(70);
    const std::vector<uint8_t> q10 = original->encodeJpeg(10);
    ASSERT_FALSE(q70.empty());
    int marker = 0, components = 0;
    ASSERT_TRUE(frameHeader(q70, marker, components));
    EXPECT_EQ(marker, 0xC0);
    EXPECT_EQ(components, 3);
    EXPECT_NE(q70, q10);
    // JPEG is lossy, so the colour check uses a flat image: without edges the error stays small
    // enough for a tolerance of 6. Pixel (9, 9) lies outside the first 8 x 8 block.
    std::vector<uint8_t> flat(16 * 16 * 3);
    for (size_t i = 0; i < flat.size(); i += 3) {
        flat[i] = 120;
        flat[i + 1] = 60;
        flat[i + 2] = 200;
    }
    const std::vector<uint8_t> jpg = Bitmap::createFromPixels(16, 16, 3, flat.data())->encodeJpeg(70);
    Bitmap* back = Bitmap::createFromBytes(jpg.data(), jpg.size());
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->hasAlpha());
    EXPECT_EQ(back->bytesPerPixel(), 3);
    EXPECT_EQ(back->width(), 16);
    EXPECT_TRUE(near(back->pixel(9, 9), RGBA8(120, 60, 200, 255), 6));
    // Out-of-range qualities are clamped rather than refused.
    EXPECT_FALSE(original->encodeJpeg(0).empty());
    EXPECT_FALSE(original->encodeJpeg(500).empty());
}

// Each of the three failed loads must log exactly one line and return null. The junk opens with a
// genuine PNG signature, so looking at the first eight bytes alone is not enough to refuse it.
TEST_F(ImageTest, BadBytesAreRefusedWithALogLine) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    const std::string junk = "\x89PNG\r\n\x1a\n this is not the rest of a png";
    EXPECT_EQ(Bitmap::createFromBytes(reinterpret_cast<const uint8_t*>(junk.data()), junk.size()), nullptr);
    EXPECT_EQ(Bitmap::createFromBytes(nullptr, 0), nullptr);
    EXPECT_EQ(Bitmap::createFromFile(loop_->dir().file("missing.png")), nullptr);
    // The sink writes to a local vector by reference, so it is removed before the first ASSERT
    // that could leave the test early.
    setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("cannot decode"), std::string::npos);
    // Pixel buffers of the wrong shape are refused too.
    const uint8_t px[4] = {0, 0, 0, 0};
    // Two bytes per pixel is not a supported layout, and a zero width is no picture.
    EXPECT_EQ(Bitmap::createFromPixels(1, 1, 2, px), nullptr);
    EXPECT_EQ(Bitmap::createFromPixels(0, 1, 4, px), nullptr);
}

// The pixels are allocated from the header's size: a few bytes must not be able to ask for gigabytes,
// and formats the app never ships are not decoded at all.
TEST_F(ImageTest, OnlyPngAndJpegWithinTheSideLimitAreDecoded) {
    std::vector<uint8_t> wide(static_cast<size_t>(ImageCodec::kMaxSide + 1) * 3, 90);
    std::vector<uint8_t> widest(static_cast<size_t>(ImageCodec::kMaxSide) * 3, 90);
    const std::vector<uint8_t> tooWide =
        Bitmap::createFromPixels(ImageCodec::kMaxSide + 1, 1, 3, wide.data())->encodePng();
    const std::vector<uint8_t> atLimit =
        Bitmap::createFromPixels(ImageCodec::kMaxSide, 1, 3, widest.data())->encodePng();
    std::vector<uint8_t> hugePng = checker(4)->encodePng();
    // The width field starts at byte 16, after the signature (8), the chunk length (4) and the
    // chunk type (4). It is big-endian: 0x000186A0 is 100,000.
    hugePng[16] = 0x00, hugePng[17] = 0x01, hugePng[18] = 0x86, hugePng[19] = 0xA0;  // 100,000 wide
    std::vector<uint8_t> hugeJpeg = checker(3)->encodeJpeg(70);
    // Walks the segments as frameHeader does, up to the baseline frame. Bytes 5 to 8 hold height
    // and width, two bytes each, so filling them with 0xEA gives 0xEAEA for both.
    for (size_t i = 2; i + 9 < hugeJpeg.size();
         i += 2 + ((static_cast<size_t>(hugeJpeg[i + 2]) << 8) | hugeJpeg[i + 3])) {
        if (hugeJpeg[i + 1] == 0xC0) {
            hugeJpeg[i + 5] = hugeJpeg[i + 6] = hugeJpeg[i + 7] = hugeJpeg[i + 8] = 0xEA;  // 60,138 x 60,138
            break;
        }
    }
    // A whole 1 x 1 GIF: the image library would read it, the app has no use for it.
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9',  'a',  1,    0,    1,    0, 0x80, 0,
                                      0,   0,   0,   0,   0xFF, 0xFF, 0xFF, 0x2C, 0,    0, 0,    0,
                                      1,   0,   1,   0,   0,    2,    2,    0x44, 0x01, 0, 0x3B};
    const std::vector<uint8_t> truncatedJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F'};
    // Cut before its end chunk: the decoder could read past the end and spin on stale chunk headers.
    std::vector<uint8_t> truncatedPng = checker(4)->encodePng();
    // The end chunk is 12 bytes: a zero length (4), its type (4) and a checksum (4).
    truncatedPng.resize(truncatedPng.size() - 12);
    const struct {
        const char* name;
        const std::vector<uint8_t>* bytes;
        bool decodes;
        const char* why;
    } cases[] = {
        {"at the limit", &atLimit, true, ""},
        {"one pixel too wide", &tooWide, false, "refused"},
        {"header claims 100,000", &hugePng, false, "refused"},
        {"jpeg claims 60,138", &hugeJpeg, false, "refused"},
        {"gif", &gif, false, "not a whole PNG or JPEG"},
        {"truncated jpeg", &truncatedJpeg, false, "not a whole PNG or JPEG"},
        {"png without its end", &truncatedPng, false, "not a whole PNG or JPEG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelRows rows;
        std::string error;
        EXPECT_EQ(ImageCodec::decode(c.bytes->data(), c.bytes->size(), rows, &error), c.decodes) << error;
        // An empty expected text is found in every string, so this line tests nothing for the case
        // that decodes.
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST_F(ImageTest, SavingWritesWholeFilesOrNothing) {
    Bitmap* b = checker(3);
    const std::string path = loop_->dir().file("shot.png");
    ASSERT_TRUE(b->savePng(path));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bitmap* back = Bitmap::createFromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels(), b->pixels());
    EXPECT_FALSE(b->saveJpeg(loop_->dir().file("no/such/dir/x.jpg"), 70));
    EXPECT_TRUE(b->saveJpeg(loop_->dir().file("x.jpg"), 70));
}

// Expected values follow from keeping the top four bits and widening them by 17. 200 becomes 12
// and then 204, 100 becomes 6 and then 102, and 50 becomes 3 and then 51. Alpha 15 becomes 0,
// where rounding to the nearest step would have given 17.
TEST_F(ImageTest, NarrowFormatsQuantiseWhatIsDrawnAndHitTested) {
    const uint8_t px[8] = {200, 100, 50, 15, 200, 100, 50, 200};
    Surface* s4444 = Surface::createFromRGBA(px, 2, 1, PixelFormat::RGBA4444);
    EXPECT_EQ(s4444->texel(0, 0).a, 0);  // faint alpha vanishes
    EXPECT_EQ(s4444->texel(1, 0), RGBA8(204, 102, 51, 204));
    Surface* s565 = Surface::createFromRGBA(px, 2, 1, PixelFormat::RGB565);
    // RGB565 has no room for alpha, so each texel reads back as opaque.
    EXPECT_EQ(s565->texel(0, 0).a, 255);
    EXPECT_EQ(Surface::createFromRGBA(px, 2, 1)->texel(0, 0), RGBA8(200, 100, 50, 15));
    EXPECT_TRUE(isPixelFormat(1));
    EXPECT_FALSE(isPixelFormat(7));
}

}  // namespace
