#include "fuzz/FeedComicDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The fuzzer's seed corpus (documents the app wrote, and past findings) reads, or fails, quietly, and
// every document that reads writes back to itself.
TEST(DocumentFuzzCorpusTest, EverySeedReadsOrFailsQuietlyAndWhatReadsWritesBackToItself) {
    std::filesystem::path dir(COMIC_FUZZ_CORPUS);
    ASSERT_TRUE(std::filesystem::is_directory(dir));
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        comicfuzz::feedComicDocument(bytes.data(), bytes.size());
        ++count;
    }
    EXPECT_GE(count, 5u);
}

}  // namespace
