#include "FeedDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kitfuzz::feedDocument(data, size);
    return 0;
}
