/*
 * Runs the stored page samples through feedComicPage, which aborts when scan and pattern disagree.
 */
#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

void feedComicPage(const uint8_t* data, size_t size);

namespace {

TEST(FuzzCorpus, NewspaperPageSeedsAndPastFindingsAreSearchedLikeThePattern) {
    EXPECT_GE(fuzzsupport::feedCorpus(FUZZ_DIR "/comic_page", &feedComicPage), 4u);
}

}  // namespace
