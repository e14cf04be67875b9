/*
 * Replays each stored fuzzer input through feedDocument, reading files as raw bytes and skipping
 * the README and anything that is not a regular file.
 */
#include "fuzz/FeedDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Every input that ever made the document fuzzer fail is kept and must keep loading quietly.
TEST(FuzzRegressionTest, PastFindingsLoadWithoutFailing) {
    std::filesystem::path dir(SCENEKIT_FUZZ_REGRESSIONS);
    ASSERT_TRUE(std::filesystem::is_directory(dir));
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().filename() == "README.md") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        kitfuzz::feedDocument(bytes.data(), bytes.size());
        ++count;
    }
    // An empty directory would otherwise pass without testing anything, so at least one input must
    // have been fed.
    EXPECT_GT(count, 0u);
}

}  // namespace
