#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

void feedMessageCodes(const uint8_t* data, size_t size);

namespace {

// Each fuzz target's seeds and past findings, through the target's own feed.
TEST(FuzzCorpus, MessageCodesSeedsAndPastFindingsAreReadWithoutFailing) {
    EXPECT_GE(fuzzsupport::feedCorpus(FUZZ_DIR "/message_codes", &feedMessageCodes), 2u);
}

}  // namespace
