#pragma once

#include <functional>
#include <string>

#include "app/ScreenIds.h"

namespace eng {
class GraphNode;
}

// What a screen is opened with. Plain value; the nodes it names are not owned.
struct ScreenArgs {
    // The screen that asks: an access check shows its dialog on it (on the running scene when null).
    eng::GraphNode* origin = nullptr;
    // The page of the web-page screen, and the access feature that page checks first.
    std::string url;
    int accessFeature = ScreenIds::kNoAccessCheck;
    // The item the screen opens, as its store names it (the created value of a comic); -1 for a new one.
    long itemId = -1;
    // Runs instead of the "needs a session" dialog: the home offers its own log-in prompt there.
    std::function<void()> onNeedsSession;
    // Runs when a screen shown over its origin closes (the avatar editor over the profile); `changed`
    // says whether it changed what the origin shows.
    std::function<void(bool changed)> onClosed;
};
