/*
 * Implements a named layer whose sprite lookups walk the live node tree at each call, so sprites
 * added or removed later are taken into account.
 */
#include "scenekit/LHLayer.h"

#include "scenekit/LHSprite.h"

namespace old {

namespace {

// With a name, stops at the first match; without one, gathers all sprites. Children that are not
// sprites, such as batches and nested layers, are searched too, and a parent comes before its own
// children.
void collect(const eng::GraphNode* node, std::vector<LHSprite*>& out, const std::string* name) {
    for (eng::GraphNode* child : node->children()) {
        if (auto* sprite = dynamic_cast<LHSprite*>(child)) {
            if (!name || sprite->uniqueName() == *name) {
                out.push_back(sprite);
                if (name) {
                    return;
                }
            }
        }
        collect(child, out, name);
        // A non-empty list means the recursion found the name, so callers searching by name must
        // pass an empty list.
        if (name && !out.empty()) {
            return;
        }
    }
}

}  // namespace

LHLayer* LHLayer::create() {
    return eng::make<LHLayer>();
}

LHLayer* LHLayer::create(const std::string& uniqueName) {
    return eng::make<LHLayer>(uniqueName);
}

bool LHLayer::init() {
    return eng::Plane::init();
}

bool LHLayer::init(const std::string& uniqueName) {
    if (!init()) {
        return false;
    }
    setUniqueName(uniqueName);
    return true;
}

void LHLayer::setUniqueName(const std::string& name) {
    uniqueName_ = name;
    setName(name);
}

LHSprite* LHLayer::spriteWithUniqueName(const std::string& name) const {
    std::vector<LHSprite*> found;
    collect(this, found, &name);
    return found.empty() ? nullptr : found.front();
}

std::vector<LHSprite*> LHLayer::allSprites() const {
    std::vector<LHSprite*> out;
    collect(this, out, nullptr);
    return out;
}

}  // namespace old
