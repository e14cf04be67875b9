// libFuzzer entry for the pages' native calls: any byte string is a candidate call text.
#include "FeedNativeCall.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    feedNativeCall(data, size);
    return 0;
}
