#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fuzzsupport {

using Feed = void (*)(const uint8_t* data, size_t size);

// Runs every seed (`dir`/corpus) and every input that once failed (`dir`/regressions) through a fuzz
// target's feed, so that a finding comes back as a failure in every build, not only in a clang fuzzing
// build. Answers how many inputs were fed.
inline size_t feedCorpus(const std::string& dir, Feed feed) {
    size_t fed = 0;
    for (const char* sub : {"corpus", "regressions"}) {
        const std::filesystem::path folder = std::filesystem::path(dir) / sub;
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || name.empty() || name[0] == '.' || name == "README.md") {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
            feed(bytes.data(), bytes.size());
            ++fed;
        }
    }
    return fed;
}

}  // namespace fuzzsupport
