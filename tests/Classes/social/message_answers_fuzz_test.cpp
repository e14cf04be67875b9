#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/FeedMessageAnswers.h"

namespace {

// The fuzzer's seeds, whole and cut short at every length, go through the same checks as fuzzed input.
TEST(MessageAnswersFuzzTest, TheSeedsAndEveryPrefixOfThemKeepTheInvariants) {
    std::filesystem::path dir(SOCIAL_FUZZ_CORPUS);
    ASSERT_TRUE(std::filesystem::is_directory(dir));
    size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        for (size_t length = 0; length <= bytes.size(); ++length) {
            socialfuzz::feedMessageAnswers(bytes.data(), length);
        }
        ++seeds;
    }
    EXPECT_GE(seeds, 4u);
}

}  // namespace
