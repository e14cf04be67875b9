#pragma once

#include <cstddef>
#include <cstdint>

namespace socialfuzz {

// Runs arbitrary bytes through what reads the service's whitelist and message-list answers: the parsers,
// the whitelist's store and read-back (on an in-memory database), and the inbox preview's cut. Aborts
// when an invariant breaks: a stored tree read back with an id twice or deeper than a parse allows, or a
// cut that splits a character of valid text. Shared by the fuzzer and the corpus test.
void feedMessageAnswers(const uint8_t* data, size_t size);

}  // namespace socialfuzz
