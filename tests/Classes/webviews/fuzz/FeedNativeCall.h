#pragma once

#include <cstddef>
#include <cstdint>

// One candidate native-call text from a page. Aborts when a refused text leaves pairs behind or a taken
// one gives a pair the rules forbid.
void feedNativeCall(const uint8_t* data, size_t size);
