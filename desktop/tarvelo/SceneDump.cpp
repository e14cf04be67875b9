/*
 * Turns live node trees into JSON and writes them to a file. write() serialises what stage()
 * returns, stage() starts one walk at the running scene and one at the overlay node, and node()
 * recurses through the children while the helpers supply name, text and bounds. Nothing is cached,
 * so the output shows the nodes as they are at the moment of the call.
 */
#include "tarvelo/SceneDump.h"

#include "engine/GraphNode.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/controls/InputBox.h"
#include "engine/controls/TextEntry.h"
#include "engine/render/GlyphSheetText.h"
#include "engine/render/TextNode.h"
#include "scenekit/LHBatch.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"

#include <json/writer.h>

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <typeinfo>

namespace {

// Two decimals are plenty for pixels and keep float noise out of the file.
double rounded(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

// The first matching type decides, so a document node whose unique name is empty does not fall
// back to name().
std::string nameOf(eng::GraphNode* n) {
    if (auto* s = dynamic_cast<old::LHSprite*>(n)) {
        return s->uniqueName();
    }
    if (auto* l = dynamic_cast<old::LHLayer*>(n)) {
        return l->uniqueName();
    }
    if (auto* b = dynamic_cast<old::LHBatch*>(n)) {
        return b->uniqueName();
    }
    return n->name();
}

// False leaves `text` untouched. A label with empty text still returns true, so it gets a "text"
// entry in the dump.
bool labelText(eng::GraphNode* n, std::string& text) {
    if (auto* t = dynamic_cast<eng::TextNode*>(n)) {
        text = t->text();
    } else if (auto* g = dynamic_cast<eng::GlyphSheetText*>(n)) {
        text = g->text();
    } else if (auto* b = dynamic_cast<eng::InputBox*>(n)) {
        text = b->text();
    } else if (auto* e = dynamic_cast<eng::TextEntry*>(n)) {
        text = e->text();
    } else {
        return false;
    }
    return true;
}

Json::Value pixelBounds(eng::GraphNode* n) {
    const eng::Sz s = n->contentSize();
    const eng::Xform world = n->worldXform();
    // All four corners are transformed because under rotation any of them can be the outermost: a
    // 100 by 50 node turned by 90 degrees covers 50 by 100.
    const eng::P2 corners[4] = {world.apply(eng::P2(0, 0)), world.apply(eng::P2(s.w, 0)),
                                world.apply(eng::P2(0, s.h)), world.apply(eng::P2(s.w, s.h))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const eng::P2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    eng::Stage* stage = eng::Stage::instance();
    const eng::Sz window = stage->windowSize();
    const eng::Sz frame = stage->viewport()->frameSize();
    // World units become pixels by the ratio of frame to window size; an empty window size falls
    // back to 1 instead of dividing by zero.
    const float sx = window.w > 0.f ? frame.w / window.w : 1.f;
    const float sy = window.h > 0.f ? frame.h / window.h : 1.f;
    Json::Value b(Json::objectValue);
    b["x"] = rounded(minX * sx);
    // World y grows upwards and the dump's y downwards, so the top edge comes from maxY. With a
    // frame height of 600, sy 2 and maxY 100, y is 600 - 200 = 400.
    b["y"] = rounded(frame.h - maxY * sy);
    b["w"] = rounded((maxX - minX) * sx);
    b["h"] = rounded((maxY - minY) * sy);
    return b;
}

}  // namespace

std::string SceneDump::className(const eng::GraphNode* node) {
    // The dereferenced pointer yields the node's dynamic type; a null pointer would throw
    // std::bad_typeid.
    const char* mangled = typeid(*node).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

Json::Value SceneDump::node(eng::GraphNode* n) {
    if (!n) {
        return Json::Value(Json::nullValue);
    }
    Json::Value v(Json::objectValue);
    v["class"] = className(n);
    const std::string name = nameOf(n);
    if (!name.empty()) {
        v["name"] = name;
    }
    v["tag"] = n->tag();
    v["z"] = n->z();
    v["visible"] = n->visible();
    v["opacity"] = n->opacity();
    v["bounds"] = pixelBounds(n);
    std::string text;
    if (labelText(n, text)) {
        v["text"] = text;
    }
    Json::Value children(Json::arrayValue);
    for (eng::GraphNode* c : n->children()) {
        children.append(node(c));
    }
    v["children"] = children;
    return v;
}

Json::Value SceneDump::stage() {
    eng::Stage* s = eng::Stage::instance();
    Json::Value v(Json::objectValue);
    v["scene"] = node(s->running());
    v["notification"] = node(s->overlayNode());
    return v;
}

bool SceneDump::write(const std::string& path, std::string& error) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        // The error code only keeps this call from throwing. If the folder is missing, opening the
        // file below fails and reports it.
        std::filesystem::create_directories(parent, ec);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "dump: cannot write " + path;
        return false;
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    builder["emitUTF8"] = true;
    // Ten significant digits keep a rounded value such as 0.1 from being printed as
    // 0.10000000000000001.
    builder["precision"] = 10;
    out << Json::writeString(builder, stage()) << "\n";
    // Flushing first makes a late write failure, such as a full disk, visible in the stream state
    // tested next.
    out.flush();
    if (!out) {
        error = "dump: cannot write " + path;
        return false;
    }
    return true;
}
