#include "fuzz/FeedPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The fuzzer's seeds and every input that once failed, through the same feed as the fuzzer: a
// regression comes back as a crash here in every build, not only in a clang fuzzing build.
TEST(PictureCorpus, EverySeedAndRegressionDecodesOrIsRefused) {
    size_t fed = 0;
    for (const char* dir : {PICTURE_FUZZ_CORPUS, PICTURE_FUZZ_REGRESSIONS}) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
            SCOPED_TRACE(entry.path().string());
            feedPicture(bytes.data(), bytes.size());
            ++fed;
        }
    }
    EXPECT_GE(fed, 7u);
}

}  // namespace
