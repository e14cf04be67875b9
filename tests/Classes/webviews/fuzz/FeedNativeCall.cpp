#include "FeedNativeCall.h"

#include <cstdlib>
#include <string>

#include "webviews/NativeCallParams.h"

void feedNativeCall(const uint8_t* data, size_t size) {
    NativeCallParams::Pairs pairs{{"stale", "x"}};
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!NativeCallParams::parse(text, pairs)) {
        if (!pairs.empty()) {
            std::abort();
        }
        return;
    }
    if (text.size() > NativeCallParams::kMaxBytes) {
        std::abort();
    }
    for (const auto& p : pairs) {
        if (p.first == "stale" && p.second == "x" && text.find("stale") == std::string::npos) {
            std::abort();
        }
    }
}
