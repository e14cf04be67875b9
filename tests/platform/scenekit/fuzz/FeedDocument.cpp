/*
 * Runs arbitrary bytes through the plist reader and everything built on it: sprite documents, node
 * creation, animations, paths and frame updates. The parsed tree serves first as a sprite document
 * and then as a level.
 */
#include "FeedDocument.h"

#include "engine/Plane.h"
#include "engine/Ptr.h"
#include "engine/ReleasePool.h"
#include "engine/Stage.h"
#include "scenekit/DocParallax.h"
#include "scenekit/LHSprite.h"
#include "scenekit/LevelHelperLoader.h"
#include "scenekit/PlistReader.h"
#include "scenekit/SpriteDocument.h"

#include <utility>

namespace kitfuzz {

namespace {

// Builds a parsed tree as if it had been read from a file.
class TreeLoader : public old::LevelHelperLoader {
public:
    // The empty path loads nothing; the parsed tree then replaces the loader's document, which has
    // to happen before addObjectsToWorld.
    explicit TreeLoader(kit::PValue tree) : old::LevelHelperLoader("") { document() = std::move(tree); }
};

}  // namespace

void feedDocument(const uint8_t* data, size_t size) {
    kit::PValue root = kit::PlistReader::parse(reinterpret_cast<const char*>(data), size);

    // This must come before the tree is moved into the loader below.
    kit::SpriteDocument sprites = kit::SpriteDocument::fromValue(root);
    for (const auto& sheet : sprites.sheets()) {
        for (const auto& entry : sheet.sprites) {
            (void)sprites.sprite(sheet.name, entry.first);
        }
    }

    {
        // Declared before the loader, so the loader is destroyed first and can still detach its
        // nodes from a living layer.
        eng::Ptr<eng::GraphNode> layer(eng::Plane::create());
        TreeLoader loader(std::move(root));
        loader.addObjectsToWorld(nullptr, layer.get());
        (void)loader.gameWorldSize();
        (void)loader.safeFrame();
        for (old::LHSprite* s : loader.allSprites()) {
            s->playAnimation();
            s->startPathMovement();
        }
        // A few frames of animations, paths and parallax ticks.
        for (int i = 0; i < 3; ++i) {
            for (old::LHSprite* s : loader.allSprites()) {
                s->setPosition(s->position());
            }
            eng::Stage::instance()->frame(0.25f);
        }
    }
    // Drained after the block has released the loader and layer, so pooled objects do not pile up
    // from one input to the next.
    eng::ReleasePool::current().drain();
}

}  // namespace kitfuzz
