#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

void feedPrefs(const uint8_t* data, size_t size);

namespace {

// Each fuzz target's seeds and past findings, through the target's own feed.
TEST(FuzzCorpus, PrefsSeedsAndPastFindingsAreReadWithoutFailing) {
    EXPECT_GE(fuzzsupport::feedCorpus(FUZZ_DIR "/prefs", &feedPrefs), 2u);
}

}  // namespace
