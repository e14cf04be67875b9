/*
 * Forwards placeholder replacement to Placeholder::replace. The shorter overloads fill in what the
 * caller left out, namely options 0, removal of the placeholder and the placeholder's own anchor,
 * and all end in the longest one.
 */
#include "ui/UIUtils.h"

#include "engine/GraphNode.h"
#include "scenedoc/Placeholder.h"

void UIUtils::replacePlaceholder(eng::GraphNode* placeholder, eng::GraphNode* node, eng::GraphNode* parent,
                                 const eng::P2& anchor, unsigned options, bool remove) {
    Placeholder::replace(placeholder, node, parent, anchor, options, remove);
}

void UIUtils::replacePlaceholder(eng::GraphNode* placeholder, eng::GraphNode* node, eng::GraphNode* parent,
                                 const eng::P2& anchor, unsigned options) {
    replacePlaceholder(placeholder, node, parent, anchor, options, true);
}

void UIUtils::replacePlaceholder(eng::GraphNode* placeholder, eng::GraphNode* node, eng::GraphNode* parent,
                                 const eng::P2& anchor) {
    replacePlaceholder(placeholder, node, parent, anchor, 0u, true);
}

void UIUtils::replacePlaceholder(eng::GraphNode* placeholder, eng::GraphNode* node, eng::GraphNode* parent) {
    // This overload reads the anchor from the placeholder itself, so null has to stop here; the
    // others hand it on.
    if (!placeholder) {
        return;
    }
    replacePlaceholder(placeholder, node, parent, placeholder->anchor(), 0u, true);
}
