/*
 * Parses any bytes as one message and aborts if a refusal gives no reason, an accepted answer has
 * a negative id or a non-object result, or accepted params are not an object.
 */
#include "FeedDevToolsMessage.h"

#include <cstdlib>
#include <string>

#include "host/desktop/DevToolsMessage.h"

void feedDevToolsMessage(const uint8_t* data, size_t size) {
    DevToolsMessage m;
    std::string why;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!DevToolsMessage::parse(text, m, &why)) {
        if (why.empty()) {
            std::abort();
        }
        return;
    }
    if (m.isEvent() ? m.method.empty() && !m.params.isObject() : (m.id < 0 || !m.result.isObject())) {
        std::abort();
    }
    if (!m.params.isObject()) {
        std::abort();
    }
}
