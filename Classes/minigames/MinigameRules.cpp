/*
 * Pure calculations on values passed in, with no state kept between calls. A round's score text
 * goes through parseScore(), gemsFor() and addToTotal() in that order; the other functions check
 * sound paths and work out the page's address and size.
 */
#include "minigames/MinigameRules.h"

#include <cmath>
#include <limits>

uint64_t MinigameRules::parseScore(const std::string& text) {
    if (text.empty() || text.size() > 64) {
        return 0;
    }
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, so the value cannot wrap. With 1844674407370955161 read so
        // far, a next digit 5 still fits exactly, while a 6 returns the maximum.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
            return std::numeric_limits<uint64_t>::max();
        }
        value = value * 10 + digit;
    }
    return value;
}

unsigned MinigameRules::gemsFor(uint64_t score, float ratio) {
    // Written as a negated comparison so that a NaN ratio is also refused.
    if (!(ratio > 0.f) || score == 0) {
        return 0;
    }
    // Single precision on purpose: the ratios are single-precision constants and 100 x 0.01f must be 1.
    const volatile float product = static_cast<float>(score) * ratio;
    const float gems = std::floor(product);
    if (!(gems >= 0.f)) {
        return 0;
    }
    // The limit is applied before the conversion, because converting a float beyond the range of
    // unsigned is undefined.
    return gems >= static_cast<float>(kMaxGems) ? kMaxGems : static_cast<unsigned>(gems);
}

unsigned MinigameRules::addToTotal(unsigned total, unsigned gems) {
    // Compares against the remaining room instead of adding first, so the sum cannot wrap: total
    // 999990 and gems 15 leave room for 10 and give kMaxGems.
    return total >= kMaxGems || gems >= kMaxGems - total ? kMaxGems : total + gems;
}

bool MinigameRules::soundFile(const std::string& basePath, const std::string& path, std::string& file) {
    file.clear();
    std::string rest = path.compare(0, 2, "./") == 0 ? path.substr(2) : path;
    if (basePath.empty() || rest.empty() || rest.front() == '/' || rest.find('\\') != std::string::npos ||
        rest.find('\0') != std::string::npos) {
        return false;
    }
    // No ".." step anywhere: between slashes, at the start or at the end.
    size_t start = 0;
    // Walks the path one segment at a time and compares whole segments, so "a/../b" is refused but
    // "a/..b" passes. The last segment has no slash after it and ends at the string's size.
    while (start <= rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos) {
            end = rest.size();
        }
        if (rest.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    file = basePath + "/" + rest;
    return true;
}

bool MinigameRules::isLooping(const std::string& loop) {
    return loop == "true" || loop == "1";
}

std::string MinigameRules::languageCode(eng::Device::Lang language) {
    switch (language) {
        case eng::Device::Lang::English:
            return "en";
        case eng::Device::Lang::Portuguese:
            return "pt";
        default:
            return "es";
    }
}

std::string MinigameRules::pageAddress(const std::string& page, eng::Device::Lang language,
                                       const eng::Sz& pixels, bool fullscreen) {
    long width = static_cast<long>(pixels.w);
    long height = static_cast<long>(pixels.h);
    if (!fullscreen) {
        // A view of 1000 x 600 pixels is announced as 920 x 550; sides too small for the margin
        // become 0 instead of negative.
        width = width > 80 ? width - 80 : 0;
        height = height > 50 ? height - 50 : 0;
    }
    return page + "?lang=" + languageCode(language) + "&width=" + std::to_string(width) +
           "&height=" + std::to_string(height);
}

eng::Sz MinigameRules::viewSize(const eng::Sz& window, bool fullscreen) {
    if (fullscreen) {
        return window;
    }
    const float maxW = window.w - 10.f;
    float h = window.h - 10.f;
    // Starts from the full height and falls back to the full width when that is too wide. In a 480
    // x 320 window, height 310 would need a width of about 517, so the result is 470 x about 282.
    float w = h * kMinigamesAspectRatio;
    if (w > maxW) {
        w = maxW;
        h = w / kMinigamesAspectRatio;
    }
    return eng::Sz(w, h);
}
