/*
 * Collects the sheet image names of a parsed scene document and edits its node dictionaries in
 * place. The constructor gathers the names with a read-only walk, while the two editing methods
 * share a mutable walk that can stop early. Both walks go parent first and start at each entry of
 * "NODES_INFO". An edit only writes keys into the parsed tree, so it affects nodes that are built
 * from the tree later.
 */
#include "scenedoc/CustomLHLoader.h"

#include <algorithm>
#include <functional>

namespace old {

namespace {

const char* const kChildren = "Children";
const char* const kNodeType = "NodeType";

// Depth bound for hand-edited trees; the kit's own reader never nests deeper than this either.
constexpr int kMaxDepth = 128;

bool isSpriteOrBatch(const kit::PValue& node) {
    const std::string type = node[kNodeType].asString();
    return type == "LHSprite" || type == "LHBatch";
}

void walkConst(const kit::PValue& node, int depth, const std::function<void(const kit::PValue&)>& visit) {
    if (!node.isDict() || depth > kMaxDepth) {
        return;
    }
    // A value that is not a dictionary has been dropped by now, together with all below it. Top
    // nodes start at depth 0, so depth 128 is still visited and 129 is not.
    visit(node);
    for (const kit::PValue& child : node[kChildren].items()) {
        walkConst(child, depth + 1, visit);
    }
}

// Visits every node dictionary of a subtree; `visit` answering true stops the walk and makes it answer true.
bool walk(kit::PValue& node, int depth, const std::function<bool(kit::PValue&)>& visit) {
    if (!node.isDict() || depth > kMaxDepth) {
        return false;
    }
    if (visit(node)) {
        return true;
    }
    // Looked up after `visit` has run, so a key the visitor adds cannot disturb this pointer.
    kit::PValue* children = node.find(kChildren);
    kit::PValue::Array* items = children ? children->mutableItems() : nullptr;
    if (items == nullptr) {
        return false;
    }
    for (kit::PValue& child : *items) {
        if (walk(child, depth + 1, visit)) {
            return true;
        }
    }
    return false;
}

}  // namespace

CustomLHLoader::CustomLHLoader(const std::string& path) : LevelHelperLoader(path) {
    for (const kit::PValue& top : document()["NODES_INFO"].items()) {
        walkConst(top, 0, [this](const kit::PValue& node) {
            const std::string image = node["SheetImage"].asString();
            // The linear search keeps document order: sheets a, b, a give a, b.
            if (!image.empty() && std::find(_sheets.begin(), _sheets.end(), image) == _sheets.end()) {
                _sheets.push_back(image);
            }
        });
    }
}

void CustomLHLoader::disableSpriteCache() {
    kit::PValue::Array* nodes = nodesInfo();
    if (nodes == nullptr) {
        return;
    }
    for (kit::PValue& top : *nodes) {
        walk(top, 0, [](kit::PValue& node) {
            if (isSpriteOrBatch(node)) {
                node.set("CacheTexture", kit::PValue::string("false"));
            }
            // Answering false keeps the walk going, so nested sprites are marked too.
            return false;
        });
    }
}

bool CustomLHLoader::setPixelFormatForSprite(const std::string& uniqueName, eng::PixelFormat format) {
    kit::PValue::Array* nodes = nodesInfo();
    if (nodes == nullptr) {
        return false;
    }
    for (kit::PValue& top : *nodes) {
        const bool found = walk(top, 0, [&](kit::PValue& node) {
            if (!isSpriteOrBatch(node) || node["UniqueName"].asString() != uniqueName) {
                return false;
            }
            // Stored as the enum's number in decimal text. Returning true ends the search, so a
            // later node with the same name keeps its format.
            node.set("PixelFormat", kit::PValue::string(std::to_string(static_cast<int>(format))));
            return true;
        });
        if (found) {
            return true;
        }
    }
    return false;
}

}  // namespace old
