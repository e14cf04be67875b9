// libFuzzer entry for the browser's debugging messages: any byte string is a candidate message.
#include "FeedDevToolsMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    feedDevToolsMessage(data, size);
    return 0;
}
