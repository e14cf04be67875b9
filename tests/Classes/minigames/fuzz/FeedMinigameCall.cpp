/*
 * Splits an input into call name and JSON text, then traps if the gems or the sound path derived
 * from it break their limits.
 */
#include "Classes/minigames/fuzz/FeedMinigameCall.h"

#include <string>

#include "minigames/MinigameRules.h"
#include "webviews/NativeCallParams.h"

void feedMinigameCall(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t line = input.find('\n');
    const std::string name = input.substr(0, line);
    // Without a line break the whole input is the name and the JSON text is empty.
    const std::string json = line == std::string::npos ? std::string() : input.substr(line + 1);
    NativeCallParams::Pairs params;
    if (!NativeCallParams::parse(json, params)) {
        return;
    }
    const unsigned gems = MinigameRules::gemsFor(
        MinigameRules::parseScore(NativeCallParams::value(params, "score", "0")), 1.f / 700.f);
    if (gems > MinigameRules::kMaxGems) {
        __builtin_trap();
    }
    std::string file;
    // Checked only for accepted paths: 22 is the length of the folder prefix with its closing
    // slash, which the result must keep.
    if (MinigameRules::soundFile("minigames/balloon_116", NativeCallParams::value(params, "path"), file) &&
        (file.find("/../") != std::string::npos || file.find('\\') != std::string::npos ||
         file.find('\0') != std::string::npos || file.compare(0, 22, "minigames/balloon_116/") != 0)) {
        __builtin_trap();
    }
    (void)MinigameRules::isLooping(NativeCallParams::value(params, "loop"));
    (void)name;
}
