#pragma once

#include <json/value.h>

#include <string>

namespace eng {
class GraphNode;
}

// JSON of the running scene and of the notification node, for scenarios and tests. Per node: "class",
// "name" (the unique name of a document node, else the engine name when it has one), "tag", "z",
// "visible", "opacity", "bounds" (the world bounding box in window pixels, origin top left: x, y, w, h),
// "text" for labels and text fields, and "children" in draw order.
class SceneDump {
public:
    static Json::Value node(eng::GraphNode* node);
    // {"scene": <running scene or null>, "notification": <notification node or null>}
    static Json::Value stage();
    // Writes stage() to `path`, making its folder; false with the reason in `error`.
    static bool write(const std::string& path, std::string& error);
    // The class name of the node without its namespaces.
    static std::string className(const eng::GraphNode* node);
};
