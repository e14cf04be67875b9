#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Writes MO catalogues byte by byte in the machine's byte order, laid out as the gettext tools do:
// header, source table, translation table, then the strings with their NULs.
inline std::vector<unsigned char> moBytes(const std::vector<std::pair<std::string, std::string>>& pairs,
                                          uint32_t magic = 0x950412de) {
    std::vector<unsigned char> out;
    auto word = [&out](uint32_t w) {
        unsigned char b[4];
        std::memcpy(b, &w, 4);
        out.insert(out.end(), b, b + 4);
    };
    const uint32_t n = static_cast<uint32_t>(pairs.size());
    const uint32_t stringsAt = 28 + 16 * n;
    word(magic);
    word(0);
    word(n);
    word(28);
    word(28 + 8 * n);
    word(0);
    word(stringsAt);
    uint32_t at = stringsAt;
    for (const auto& p : pairs) {
        word(static_cast<uint32_t>(p.first.size()));
        word(at);
        at += static_cast<uint32_t>(p.first.size()) + 1;
    }
    for (const auto& p : pairs) {
        word(static_cast<uint32_t>(p.second.size()));
        word(at);
        at += static_cast<uint32_t>(p.second.size()) + 1;
    }
    for (const auto& p : pairs) {
        out.insert(out.end(), p.first.begin(), p.first.end());
        out.push_back(0);
    }
    for (const auto& p : pairs) {
        out.insert(out.end(), p.second.begin(), p.second.end());
        out.push_back(0);
    }
    return out;
}

inline void putWord(std::vector<unsigned char>& bytes, size_t offset, uint32_t w) {
    std::memcpy(bytes.data() + offset, &w, 4);
}
