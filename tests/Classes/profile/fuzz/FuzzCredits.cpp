// libFuzzer entry for the credits reader: any byte string is a candidate credits file. Reading it twice
// must give the same sections.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "profile/CreditsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto first = CreditsReader::parse(text);
    const auto second = CreditsReader::parse(text);
    if (first.size() != second.size()) {
        std::abort();
    }
    for (size_t i = 0; i < first.size(); ++i) {
        if (first[i].title != second[i].title || first[i].people.size() != second[i].people.size()) {
            std::abort();
        }
    }
    return 0;
}
