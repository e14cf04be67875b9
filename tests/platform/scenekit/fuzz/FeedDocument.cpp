#include "FeedDocument.h"

#include "scenekit/PlistReader.h"
#include "scenekit/SpriteDocument.h"

namespace kitfuzz {

void feedDocument(const uint8_t* data, size_t size) {
    kit::PValue root = kit::PlistReader::parse(reinterpret_cast<const char*>(data), size);
    kit::SpriteDocument sprites = kit::SpriteDocument::fromValue(root);
    for (const auto& sheet : sprites.sheets()) {
        for (const auto& entry : sheet.sprites) {
            (void)sprites.sprite(sheet.name, entry.first);
        }
    }
}

}  // namespace kitfuzz
