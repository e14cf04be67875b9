#pragma once

#include <functional>
#include <string>

#include "engine/Geometry.h"

namespace eng {
class BarItem;
class ButtonBar;
class GraphNode;
class Pointer;
class PointerEvent;
}  // namespace eng

// Small layout and touch helpers shared by the friends and messages screens and dialogs.
namespace social {

// The text colour of names and phrases on the light boxes (58, 71, 141).
eng::RGBA8 inkColor();

// Scales `node` uniformly so that it fits the box the placeholder marks (content size x scale).
void fitToPlaceholder(eng::GraphNode* node, const eng::GraphNode* placeholder);

// A plain node of the placeholder's box, put in its place (centre on centre) under `parent`; widgets that
// ignore their anchor (scroll views, planes) go inside it at (0, 0).
eng::GraphNode* boxForPlaceholder(eng::GraphNode* placeholder, eng::GraphNode* parent);

// Whether the touch lies inside the node's rectangle (content size, in world space).
bool touchInside(const eng::GraphNode* node, const eng::Pointer* touch);

// A touch handed by hand to the bars of a dialog shown on the overlay, where bars get no touches of
// their own: begin() offers it to each bar in turn and remembers the one that took it.
class BarTouchRouter {
public:
    bool begin(std::initializer_list<eng::ButtonBar*> bars, eng::Pointer* touch, eng::PointerEvent* event);
    // True when the touch belonged to a bar (and was handed on).
    bool moved(eng::Pointer* touch, eng::PointerEvent* event);
    bool ended(eng::Pointer* touch, eng::PointerEvent* event);
    bool cancelled(eng::Pointer* touch, eng::PointerEvent* event);
    bool tracking() const { return bar_ != nullptr; }

private:
    eng::ButtonBar* bar_ = nullptr;
};

}  // namespace social
