/*
 * Feeds the picture decoder files from the fuzz corpus and hand-made fragments. Whole PNG and JPEG
 * files must decode to their known size, while truncated, oversized or other formats must give
 * null. The last test sends the whole corpus, cut at many lengths, through the feedPicture
 * function that comes with the fuzzer; it passes as long as nothing crashes.
 */
#include "images/RemoteImageDecoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/FeedPicture.h"

namespace {

// A file that cannot be opened gives an empty vector. The caller asserts against that, or a
// missing file would pass as a correctly refused picture.
std::vector<uint8_t> corpusFile(const std::string& name) {
    std::ifstream in(std::string(IMAGES_FUZZ_CORPUS) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct DecodeCase {
    const char* file;
    bool decodes;
    // Width and height are compared only when a picture came back, so refused files carry 0.
    int width;
    int height;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.file;
}

class RemoteImageDecoderTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(RemoteImageDecoderTest, OnlyWholePngAndJpegPicturesOfASaneSizeDecode) {
    const std::vector<uint8_t> bytes = corpusFile(GetParam().file);
    ASSERT_FALSE(bytes.empty());
    eng::Ptr<eng::Bitmap> image = RemoteImageDecoder::decode(bytes.data(), bytes.size());
    EXPECT_EQ(image != nullptr, GetParam().decodes);
    if (image) {
        EXPECT_EQ(image->width(), GetParam().width);
        EXPECT_EQ(image->height(), GetParam().height);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, RemoteImageDecoderTest,
    ::testing::Values(DecodeCase{"item.png", true, 160, 160}, DecodeCase{"item.jpg", true, 160, 160},
                      DecodeCase{"small_alpha.png", true, 6, 5}, DecodeCase{"small.jpg", true, 9, 7},
                      DecodeCase{"progressive.jpg", true, 8, 8}, DecodeCase{"truncated.png", false, 0, 0},
                      DecodeCase{"huge_claim.png", false, 0, 0}, DecodeCase{"not_taken.gif", false, 0, 0}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) {
        std::string name = info.param.file;
        for (char& c : name) {
            // "item.png" becomes "item_png"; keeping the extension separates it from "item_jpg".
            // The cast is needed because isalnum is undefined for negative char values.
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(RemoteImageDecoderHeaderTest, ShortOrEmptyInputIsRefusedWithoutReadingPastIt) {
    // Stops one byte into the two-byte segment length after the frame marker; the PNG below ends
    // after the first chunk's length, before its type and dimensions.
    const uint8_t jpegStart[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00};
    const uint8_t pngStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    RemoteImageDecoder::Format format;
    int w = 0, h = 0;
    EXPECT_FALSE(RemoteImageDecoder::readHeader(nullptr, 0, format, w, h));
    EXPECT_FALSE(RemoteImageDecoder::readHeader(jpegStart, sizeof(jpegStart), format, w, h));
    EXPECT_FALSE(RemoteImageDecoder::readHeader(pngStart, sizeof(pngStart), format, w, h));
    EXPECT_EQ(RemoteImageDecoder::decode(pngStart, sizeof(pngStart)), nullptr);
}

// The fuzzer's seeds, and anything it ever found, must keep going through the whole path quietly.
TEST(PictureFuzzCorpusTest, EverySeedGoesThroughTheDecodeAndCachePath) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(IMAGES_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        imagefuzz::feedPicture(bytes.data(), bytes.size());
        // Every prefix too: truncation is the usual way a download goes wrong.
        for (size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 64) {
            // The step is 1 + size / 64, so files under 64 bytes are cut at every length and
            // larger ones at no more than 64 places: 6400 bytes gives a step of 101. The first cut
            // is 0, the empty input.
            imagefuzz::feedPicture(bytes.data(), cut);
        }
        ++count;
    }
    // Guards against a wrong or nearly empty corpus directory, where the loop would pass without
    // testing much.
    EXPECT_GT(count, 5u);
}

}  // namespace
