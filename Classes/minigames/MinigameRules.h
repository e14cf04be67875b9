#pragma once

#include <cstdint>
#include <string>

#include "engine/Geometry.h"
#include "engine/controls/Device.h"

// The rules of the minigame protocol that need no screen: what a page's score is worth, which sound
// files a page may play, and the page's address and size. Pages are outside input: every reader here
// refuses or clamps instead of trusting them.
class MinigameRules {
public:
    // The most gems one round can bring (and the most a play's total holds).
    static constexpr unsigned kMaxGems = 1000000;
    // Proportion of the web view of a game that is not full screen.
    static constexpr float kMinigamesAspectRatio = 1.6667f;

    // The score a page reported: a decimal integer of digits only. Missing, negative, fractional or not
    // numeric gives 0; a number too big for 64 bits gives the largest one.
    static uint64_t parseScore(const std::string& text);
    // floor(score x ratio), multiplied in single precision (100 x 0.01f is 1), clamped to 0..kMaxGems.
    static unsigned gemsFor(uint64_t score, float ratio);
    // `total` + `gems`, no higher than kMaxGems.
    static unsigned addToTotal(unsigned total, unsigned gems);

    // The file of a sound a page asks for: `basePath` + "/" + `path` with a leading "./" dropped. False
    // for an empty base or path, an absolute path, a ".." step, a backslash or a NUL byte.
    static bool soundFile(const std::string& basePath, const std::string& path, std::string& file);
    // "true" or "1" loops (the background music); anything else plays once.
    static bool isLooping(const std::string& loop);

    // "en", "pt", or "es" for every other language.
    static std::string languageCode(eng::Device::Lang language);
    // `page` + "?lang=" + the code + "&width=" W + "&height=" H, W x H the pixel size truncated to integers
    // and, for a game that is not full screen, reduced by (80, 50) (never below 0).
    static std::string pageAddress(const std::string& page, eng::Device::Lang language, const eng::Sz& pixels,
                                   bool fullscreen);
    // The game view's size in a window: the window for a full-screen game; otherwise the largest box of
    // the aspect ratio inside the window less 10 points each way.
    static eng::Sz viewSize(const eng::Sz& window, bool fullscreen);
};
