#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

void feedCloudAnswer(const uint8_t* data, size_t size);

namespace {

// Each fuzz target's seeds and past findings, through the target's own feed.
TEST(FuzzCorpus, CloudAnswersSeedsAndPastFindingsAreReadWithoutFailing) {
    EXPECT_GE(fuzzsupport::feedCorpus(FUZZ_DIR "/cloud_answers", &feedCloudAnswer), 2u);
}

}  // namespace
