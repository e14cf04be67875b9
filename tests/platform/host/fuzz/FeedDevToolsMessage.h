#pragma once

#include <cstddef>
#include <cstdint>

// One candidate message off the browser's pipe. Aborts when a message is taken that breaks what the web
// views rely on (an answer with a negative id, an event without a name).
void feedDevToolsMessage(const uint8_t* data, size_t size);
