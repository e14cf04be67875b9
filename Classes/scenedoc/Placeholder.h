#pragma once

#include <string>

#include "engine/Geometry.h"

namespace eng {
class GraphNode;
}

// The placeholder convention of scene documents: a sprite whose unique name ends in "_placeholder" marks
// where a program-made widget goes, with the widget's size (content size x scale), z-order and reference
// point (its anchor).
class Placeholder {
public:
    static constexpr const char* kSuffix = "_placeholder";

    enum Options : unsigned {
        kNone = 0,
        // Scale the new node to the placeholder's size.
        kScaleToSize = 1u << 0,
        // Give the new node the placeholder's size as its content size.
        kSetContentSize = 1u << 1,
    };

    // The rectangle a placeholder marks, in its parent's space.
    struct Frame {
        eng::P2 position;
        eng::P2 anchor;
        eng::Sz size;  // content size x scale
        int z = 0;
    };

    static bool isPlaceholderName(const std::string& uniqueName);
    static Frame frameOf(const eng::GraphNode* placeholder);
    // Where the placeholder's point `anchor` lies, converted into the space of `target`.
    static eng::P2 positionIn(const eng::GraphNode* placeholder, const eng::P2& anchor,
                              const eng::GraphNode* target);

    // Puts `node` where the placeholder is: the placeholder's point `anchor` in `parent`'s space, with that
    // anchor and the placeholder's z-order, scaled or sized to it as `options` ask; removes the placeholder
    // when `remove`; then adds `node` to `parent`. Does nothing when any of the three is missing.
    static void replace(eng::GraphNode* placeholder, eng::GraphNode* node, eng::GraphNode* parent,
                        const eng::P2& anchor, unsigned options, bool remove);
};
