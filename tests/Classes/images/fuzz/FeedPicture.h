#pragma once

#include <cstddef>
#include <cstdint>

namespace imagefuzz {

// The way a picture's bytes travel from the network to the screen: the header check and decode, then a
// store into the picture cache and a read back, which must agree with the first decode. Aborts on a
// disagreement; anything else about the bytes is allowed.
void feedPicture(const uint8_t* data, size_t size);

}  // namespace imagefuzz
