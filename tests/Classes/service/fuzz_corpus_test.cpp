#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

void feedServiceAnswer(const uint8_t* data, size_t size);
void feedSettings(const uint8_t* data, size_t size);

namespace {

// Each fuzz target's seeds and past findings, through the target's own feed.
TEST(FuzzCorpus, ServiceAnswersSeedsAndPastFindingsAreReadWithoutFailing) {
    EXPECT_GE(fuzzsupport::feedCorpus(FUZZ_DIR "/service_answers", &feedServiceAnswer), 2u);
}

TEST(FuzzCorpus, SettingsSeedsAndPastFindingsAreReadWithoutFailing) {
    EXPECT_GE(fuzzsupport::feedCorpus(FUZZ_DIR "/settings", &feedSettings), 2u);
}

}  // namespace
