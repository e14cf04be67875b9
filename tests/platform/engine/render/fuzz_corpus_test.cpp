#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

void feedPicture(const uint8_t* data, size_t size);
void feedGlyphFont(const uint8_t* data, size_t size);

namespace {

// Each fuzz target's seeds and past findings, through the target's own feed.
TEST(FuzzCorpus, PictureSeedsAndPastFindingsAreReadWithoutFailing) {
    EXPECT_GE(fuzzsupport::feedCorpus(FUZZ_DIR "/picture", &feedPicture), 2u);
}

TEST(FuzzCorpus, GlyphFontSeedsAndPastFindingsAreReadWithoutFailing) {
    EXPECT_GE(fuzzsupport::feedCorpus(FUZZ_DIR "/glyph_font", &feedGlyphFont), 2u);
}

}  // namespace
