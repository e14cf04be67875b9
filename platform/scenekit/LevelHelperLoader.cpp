/*
 * Reads a scene document and builds its layers, batches and sprites below a given node. The
 * constructor parses the file; addObjectsToWorld() then builds the tree recursively, adds the
 * parallaxes, and starts animations and paths last. Nodes are recorded in flat lists as they are
 * built, and the lookups search those lists, not the tree. The destructor takes the top-level
 * nodes and parallaxes out of their parent, so the loader has to live as long as its scene is
 * shown.
 */
#include "scenekit/LevelHelperLoader.h"

#include "engine/Files.h"
#include "engine/GraphNode.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "scenekit/DocParallax.h"
#include "scenekit/LHBatch.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSettings.h"
#include "scenekit/LHSprite.h"
#include "scenekit/PlistReader.h"
#include "scenekit/SheetImages.h"
#include "scenekit/SpriteDocumentCache.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace old {

namespace {

// Saturates instead of wrapping: 3000000000 in a document becomes 2147483647.
int toInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The node dictionary's own value, else the one in its "TextureProperties".
int intOf(const kit::PValue& info, const std::string& key, int def) {
    if (info.has(key)) {
        return toInt(info[key].asInt(def));
    }
    return toInt(info["TextureProperties"][key].asInt(def));
}

// Returns -1 when the document gives no pixel format.
int pixelFormatOf(const kit::PValue& info) {
    return info.has("PixelFormat") ? toInt(info["PixelFormat"].asInt(-1)) : -1;
}

}  // namespace

// A path that does not resolve, or a file whose root is not a dictionary, leaves an empty
// document, so callers should check isLoaded() before building.
LevelHelperLoader::LevelHelperLoader(const std::string& path) : path_(path) {
    std::string full = eng::Files::instance()->resolve(path);
    if (!full.empty()) {
        document_ = kit::PlistReader::parseFile(full);
    }
    if (!document_.isDict()) {
        eng::logf("scene kit: cannot read the scene document %s", path.c_str());
        document_ = kit::PValue();
    }
}

LevelHelperLoader::~LevelHelperLoader() {
    for (auto& p : parallaxes_) {
        p->removeFromParent(true);
    }
    // Only top-level nodes need removing, since nested ones leave together with their parents.
    for (auto& n : topLevel_) {
        n->removeFromParent(true);
    }
}

// Gives access to the node list for editing. Changes take effect only before addObjectsToWorld(),
// which reads the list once. Returns nullptr when the document has no such key.
kit::PValue::Array* LevelHelperLoader::nodesInfo() {
    kit::PValue* nodes = document_.find("NODES_INFO");
    return nodes ? nodes->mutableItems() : nullptr;
}

// Document y runs down from the top, window y runs up from the bottom. With a window height of 320
// and a ratio of 1, (100, 50) becomes (100, 270). The ratio is applied before the flip, because
// the window height is not in document units.
eng::P2 LevelHelperLoader::toWindow(const eng::P2& p) {
    eng::P2 ratio = LHSettings::sharedInstance()->convertRatio();
    float height = eng::Stage::instance()->windowSize().h;
    return eng::P2(p.x * ratio.x, height - p.y * ratio.y);
}

// Scaled by the ratio but not flipped, so unlike sprite positions the rectangle keeps the
// document's downward y axis.
eng::Box LevelHelperLoader::gameWorldRect() const {
    eng::Box r = document_["ScenePreference"]["GameWorld"].asRect();
    eng::P2 ratio = LHSettings::sharedInstance()->convertRatio();
    return eng::Box(r.origin.x * ratio.x, r.origin.y * ratio.y, r.size.w * ratio.x, r.size.h * ratio.y);
}

eng::Sz LevelHelperLoader::gameWorldSize() const {
    return gameWorldRect().size;
}

eng::Sz LevelHelperLoader::safeFrame() const {
    eng::P2 p = document_["ScenePreference"]["SafeFrame"].asPoint();
    // Both coordinates at zero mean that no frame is set, and the window size is used. The
    // document's value is returned without the conversion ratio.
    if (p.x == 0.f && p.y == 0.f) {
        return eng::Stage::instance()->windowSize();
    }
    return eng::Sz(p.x, p.y);
}

eng::RGB8 LevelHelperLoader::backgroundColor() const {
    return document_["ScenePreference"]["BackgroundColor"].asColor(eng::RGB8(0, 0, 0));
}

// Builds once per loader: later calls do nothing, even with another node, and a null node does not
// use up that one chance. The first parameter is ignored.
void LevelHelperLoader::addObjectsToWorld(void*, eng::GraphNode* layer) {
    if (!layer || created_) {
        return;
    }
    created_ = true;
    for (const kit::PValue& info : document_["NODES_INFO"].items()) {
        if (eng::GraphNode* node = buildNode(info, layer, nullptr, 0)) {
            topLevel_.emplace_back(node);
        }
    }
    buildParallaxes(layer);
    // Comes last, so that movements begin when all nodes and parallaxes are in place.
    startAtLaunch();
}

// Picks the builder by node type. An unknown type, or a node nested too deeply, gives nullptr, and
// its children are left out with it. The depth limit also bounds the recursion on malformed
// documents.
eng::GraphNode* LevelHelperLoader::buildNode(const kit::PValue& info, eng::GraphNode* parent, LHBatch* batch,
                                             int depth) {
    if (!info.isDict() || depth > kit::PlistReader::kMaxDepth) {
        return nullptr;
    }
    const std::string type = info["NodeType"].asString();
    if (type == "LHLayer") {
        return buildLayer(info, parent, depth);
    }
    if (type == "LHBatch") {
        return buildBatch(info, parent, depth);
    }
    if (type == "LHSprite") {
        return buildSprite(info, parent, batch, depth);
    }
    return nullptr;
}

// The batch argument tells direct child sprites which texture to share. Layers and sprites pass
// nullptr here, so their children load their own images.
void LevelHelperLoader::buildChildren(const kit::PValue& info, eng::GraphNode* node, LHBatch* batch,
                                      int depth) {
    for (const kit::PValue& child : info["Children"].items()) {
        buildNode(child, node, batch, depth + 1);
    }
}

LHLayer* LevelHelperLoader::buildLayer(const kit::PValue& info, eng::GraphNode* parent, int depth) {
    std::string name = info["UniqueName"].asString();
    if (name.empty()) {
        // The counter belongs to this loader, so generated names run UntitledLayer_ plus 0, 1, 2
        // and so on in build order.
        name = "UntitledLayer_" + std::to_string(untitledLayers_++);
    }
    LHLayer* layer = LHLayer::create(name);
    if (!layer) {
        return nullptr;
    }
    parent->addChild(layer, intOf(info, "ZOrder", 0), intOf(info, "Tag", 0));
    // Recorded before its children are built, so an outer layer precedes the layers inside it in
    // lookups.
    layers_.emplace_back(layer);
    buildChildren(info, layer, nullptr, depth);
    return layer;
}

// Finds the sheet image, creates the batch around its texture and then builds the children into
// it. An image named by the node itself wins over the one from the sprite document.
LHBatch* LevelHelperLoader::buildBatch(const kit::PValue& info, eng::GraphNode* parent, int depth) {
    const std::string docName = info["SHScene"].asString();
    const std::string sheetName = info["SheetName"].asString();
    std::string image = info["SheetImage"].asString();
    const kit::SheetInfo* sheet = nullptr;
    // Declared out here because sheet points into the document and is still used after the block
    // below.
    std::shared_ptr<const kit::SpriteDocument> doc;
    if (!docName.empty()) {
        doc = kit::SpriteDocumentCache::instance()->get(docName);
        sheet = doc->sheet(sheetName);
        if (image.empty() && sheet) {
            image = sheet->image;
        }
    }
    eng::Surface* surface =
        kit::SheetImages::load(image, info["CacheTexture"].asBool(true), pixelFormatOf(info));
    if (sheet) {
        kit::SheetImages::registerFrames(surface, *sheet);
    }
    LHBatch* batch = LHBatch::create(surface, info["UniqueName"].asString());
    if (!batch) {
        return nullptr;
    }
    batch->setSheet(docName, sheetName, image);
    parent->addChild(batch, intOf(info, "ZOrder", 0), intOf(info, "Tag", 0));
    batches_.emplace_back(batch);
    // The batch is passed twice: as the parent node and as the texture source for its sprites.
    buildChildren(info, batch, batch, depth);
    return batch;
}

// Settles frame and image first, then applies the node's transform and look, joins the parent, and
// only then sets up animation, path and children. Returns nullptr when the sprite cannot be
// created or its parent refuses it.
LHSprite* LevelHelperLoader::buildSprite(const kit::PValue& info, eng::GraphNode* parent, LHBatch* batch,
                                         int depth) {
    const kit::PValue& tp = info["TextureProperties"];
    std::string name = info["UniqueName"].asString();
    if (name.empty()) {
        name = "UntitledSprite_" + std::to_string(untitledSprites_++);
    }
    const std::string docName = info["SHSceneName"].asString();
    const std::string sheetName = info["SHSheetName"].asString();
    const std::string spriteName = info["SHSpriteName"].asString();

    // The node's own properties serve as the fallback; a matching entry in the sprite document
    // replaces them below. If that entry is missing, the sprite is still built from these values.
    kit::SpriteFrameInfo frame = kit::SpriteDocument::frameFromProperties(tp);
    std::string image = info["SheetImage"].asString();
    if (info["IsSHSprite"].asBool() || (!docName.empty() && !spriteName.empty())) {
        auto doc = kit::SpriteDocumentCache::instance()->get(docName);
        if (const kit::SpriteFrameInfo* f = doc->sprite(sheetName, spriteName)) {
            frame = *f;
            if (image.empty()) {
                image = doc->sheet(sheetName)->image;
            }
        } else {
            eng::logf("scene kit: no sprite %s in sheet %s of %s (sprite %s)", spriteName.c_str(),
                      sheetName.c_str(), docName.c_str(), name.c_str());
        }
    }
    // Inside a batch the batch's surface is used even when it is null, and the image name found
    // above is ignored. The sprite then has a size but no image.
    eng::Surface* surface =
        batch ? batch->surface()
              : kit::SheetImages::load(image, info["CacheTexture"].asBool(true), pixelFormatOf(info));

    LHSprite* sprite = LHSprite::create();
    if (!sprite) {
        return nullptr;
    }
    if (eng::ImageRegion* region = kit::SheetImages::region(surface, frame)) {
        sprite->setRegion(region);
    } else {
        sprite->setContentSize(frame.spriteSize);
    }
    sprite->setUniqueName(name);
    sprite->setSource(docName, sheetName, spriteName);

    eng::P2 scale = tp["Scale"].asPoint(eng::P2(1.f, 1.f));
    sprite->setScale(scale.x, scale.y);
    sprite->setPosition(toWindow(tp["Position"].asPoint()));
    sprite->setRotation(tp["Angle"].asFloat());
    sprite->setFlipX(tp["FlipX"].asBool());
    sprite->setFlipY(tp["FlipY"].asBool());
    if (tp.has("Color")) {
        sprite->setColor(tp["Color"].asColor());
    }
    sprite->setVisible(tp["IsDrawable"].asBool(true));
    // Maps 0..1 to 0..255 with rounding: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, which is
    // cut to 255. The clamp keeps the cast within a byte.
    float opacity = std::clamp(tp["Opacity"].asFloat(1.f), 0.f, 1.f);
    sprite->setOpacity(static_cast<uint8_t>(opacity * 255.f + 0.5f));

    parent->addChild(sprite, intOf(info, "ZOrder", 0), intOf(info, "Tag", 0));
    // A batch may refuse a child whose texture does not match its own, so the parent is checked
    // after adding. A refused sprite is not recorded, and its children are not built.
    if (sprite->parent() != parent) {
        eng::logf("scene kit: sprite %s could not join its parent", name.c_str());
        return nullptr;
    }
    sprites_.emplace_back(sprite);

    const kit::PValue& anim = info["AnimationsProperties"];
    std::string animName = anim["AnimName"].asString();
    if (!animName.empty()) {
        std::string animDoc = anim["SHScene"].asString(docName);
        // Must follow addChild(), because preparing looks at the parent to decide whether frames
        // come from a batch's texture. The overrides below must follow this call, since it resets
        // loop, repetitions and restore to the sprite document's settings.
        if (sprite->prepareAnimationNamed(animName, animDoc)) {
            if (anim.has("AnimLoop")) {
                sprite->setAnimationLoop(anim["AnimLoop"].asBool());
            }
            if (anim.has("AnimRepetitions")) {
                sprite->setAnimationRepetitions(toInt(anim["AnimRepetitions"].asInt(1)));
            }
            if (anim.has("AnimRestoreOriginalFrame")) {
                sprite->setAnimationRestoreOriginalFrame(anim["AnimRestoreOriginalFrame"].asBool());
            }
            sprite->setAnimationSpeed(anim["AnimSpeed"].asFloat(1.f));
            if (anim["AnimAtStart"].asBool()) {
                // Only noted here; startAtLaunch() plays it once the whole scene is built.
                animateAtStart_.emplace_back(sprite);
            }
        }
    }
    const kit::PValue& pathInfo = info["PathProperties"];
    if (pathInfo.isDict()) {
        LHPathSettings settings = LHPathSettings::fromProperties(pathInfo);
        // Path properties without a path name are dropped altogether, including a request to start
        // at launch.
        if (!settings.name.empty()) {
            sprite->setPath(settings, pathPoints(settings.name));
        }
    }
    buildChildren(info, sprite, nullptr, depth);
    return sprite;
}

// Returns the named path's points in window coordinates, as setPath() expects them. If several
// paths share the name, the first one counts. An empty result is logged, and startPathMovement()
// later declines to move the sprite.
std::vector<eng::P2> LevelHelperLoader::pathPoints(const std::string& name) const {
    std::vector<eng::P2> points;
    for (const kit::PValue& p : document_["PATHS_INFO"].items()) {
        if (p["UniqueName"].asString() != name) {
            continue;
        }
        for (const kit::PValue& pt : p["Points"].items()) {
            // NaN as the default marks entries that are not points, so they are skipped and do not
            // turn into a stray corner at some default position.
            eng::P2 v = pt.asPoint(eng::P2(NAN, NAN));
            if (!std::isnan(v.x)) {
                points.push_back(toWindow(v));
            }
        }
        break;
    }
    if (points.empty()) {
        eng::logf("scene kit: no path named %s", name.c_str());
    }
    return points;
}

// Runs after the nodes are built, as each parallax is handed this loader at creation. Parallaxes
// get a list of their own because removeParallaxNode() can drop them one at a time.
void LevelHelperLoader::buildParallaxes(eng::GraphNode* layer) {
    for (const kit::PValue& info : document_["PARALLAX_INFO"].items()) {
        if (!info.isDict()) {
            continue;
        }
        if (DocParallax* p = DocParallax::create(info, this)) {
            layer->addChild(p);
            parallaxes_.emplace_back(p);
        }
    }
}

void LevelHelperLoader::startAtLaunch() {
    for (auto& sprite : animateAtStart_) {
        sprite->playAnimation();
    }
    // The list has served its purpose; clearing it gives up the extra references to the sprites.
    animateAtStart_.clear();
    for (auto& sprite : sprites_) {
        // Sprites without a path keep the default settings, where this flag is false, so they are
        // passed over.
        if (sprite->pathSettings().startAtLaunch) {
            sprite->startPathMovement();
        }
    }
}

// --- lookups --------------------------------------------------------------------------------------

LHLayer* LevelHelperLoader::layerWithUniqueName(const std::string& name) const {
    for (const auto& l : layers_) {
        if (l->uniqueName() == name) {
            return l.get();
        }
    }
    return nullptr;
}

// Returns the first match in build order, in which a parent comes before its children. The search
// covers sprites built by this loader, not ones added to the tree by other code.
LHSprite* LevelHelperLoader::spriteWithUniqueName(const std::string& name) const {
    for (const auto& s : sprites_) {
        if (s->uniqueName() == name) {
            return s.get();
        }
    }
    return nullptr;
}

LHBatch* LevelHelperLoader::batchWithUniqueName(const std::string& name) const {
    for (const auto& b : batches_) {
        // Batches get no generated name, so several may have an empty one; an empty search name
        // therefore matches nothing.
        if (!name.empty() && b->uniqueName() == name) {
            return b.get();
        }
    }
    return nullptr;
}

DocParallax* LevelHelperLoader::parallaxNodeWithUniqueName(const std::string& name) const {
    for (const auto& p : parallaxes_) {
        if (p->uniqueName() == name) {
            return p.get();
        }
    }
    return nullptr;
}

std::vector<LHBatch*> LevelHelperLoader::batchesWithTag(int tag) const {
    std::vector<LHBatch*> out;
    for (const auto& b : batches_) {
        if (b->tag() == tag) {
            out.push_back(b.get());
        }
    }
    return out;
}

// Copies out plain pointers in build order; the references stay with the loader's list.
std::vector<LHSprite*> LevelHelperLoader::allSprites() const {
    std::vector<LHSprite*> out;
    for (const auto& s : sprites_) {
        out.push_back(s.get());
    }
    return out;
}

std::vector<LHLayer*> LevelHelperLoader::allLayers() const {
    std::vector<LHLayer*> out;
    for (const auto& l : layers_) {
        out.push_back(l.get());
    }
    return out;
}

std::vector<LHBatch*> LevelHelperLoader::allBatches() const {
    std::vector<LHBatch*> out;
    for (const auto& b : batches_) {
        out.push_back(b.get());
    }
    return out;
}

// Drops the parallax from the loader's list and from its parent. One that is not in the list,
// nullptr included, is left alone.
void LevelHelperLoader::removeParallaxNode(DocParallax* parallax, bool cleanup) {
    auto it = std::find_if(parallaxes_.begin(), parallaxes_.end(),
                           [parallax](const eng::Ptr<DocParallax>& p) { return p.get() == parallax; });
    if (it == parallaxes_.end()) {
        return;
    }
    // Erasing the entry releases the loader's reference, so this one keeps the node alive until it
    // has left its parent.
    eng::Ptr<DocParallax> keep = *it;
    parallaxes_.erase(it);
    keep->removeFromParent(cleanup);
}

}  // namespace old
