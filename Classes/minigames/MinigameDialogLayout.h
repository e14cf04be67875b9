#pragma once

#include <functional>
#include <string>

#include "engine/Geometry.h"

namespace eng {
class GraphNode;
}
class Dialog;

// What the minigames' dialogs put into their documents' placeholders: localized labels and generic
// buttons scaled to their placeholder's width. Each call does nothing when the placeholder is missing.
class MinigameDialogLayout {
public:
    // A `labelTTF` label (font 0) of the localized `text`, shrunk to fit and placed at the placeholder's
    // point `anchor`. `outlined` makes it a `labelTTF2` (font 1) instead. The label, or null.
    static eng::GraphNode* placeLabel(Dialog* dialog, const std::string& placeholder, const std::string& text,
                                      float size, int strokeColor, float stroke, const eng::P2& anchor,
                                      bool outlined = false);
    // A generic button (size 0, `color`) with the text's label (size `labelSize`, stroke `labelColor`),
    // scaled to the placeholder's width, running `action`. The button's menu, or null.
    static eng::GraphNode* placeButton(Dialog* dialog, const std::string& placeholder,
                                       const std::string& text, int color, float labelSize, int labelColor,
                                       std::function<void()> action);
};
