// libFuzzer entry for the whitelist and message-list answers of the service.
#include <cstddef>
#include <cstdint>

#include "FeedMessageAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    socialfuzz::feedMessageAnswers(data, size);
    return 0;
}
