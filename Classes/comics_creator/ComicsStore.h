#pragma once

namespace eng {
class GraphNode;
}

namespace comicscreatorv2 {

// The session's store of comics as the screens that start a new comic see it: whether it takes one more,
// and the message when it does not. The gallery asks before it opens the creator, and the creator's door
// asks too, so that no screen needs the other's header for it.
class ComicsStore {
public:
    static constexpr const char* kLimitText =
        "¡Superaste el límite de historietas! Borra alguna antes de crear una nueva";

    // Whether the session's store takes one more comic (a new one is only started then).
    static bool hasRoomForNewComic();
    // The message of a full store, on `parent` (the running scene when null).
    static void showLimitMessage(eng::GraphNode* parent);
};

}  // namespace comicscreatorv2
