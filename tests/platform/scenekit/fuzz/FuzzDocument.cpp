#include "FeedDocument.h"

#include "engine/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Malformed documents log a lot; the fuzzer only cares about failures.
    eng::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kitfuzz::feedDocument(data, size);
    return 0;
}
