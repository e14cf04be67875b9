#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"

// The announcement pictures a news run has downloaded, on their way from its worker thread to the
// drawing thread. add() and dispatch() may be called from any thread; the posted call, which runs on the
// drawing thread, takes the whole list at once, records the ids as shown and then shows each picture in
// its own dialog on the overlay, in the order they were added.
class NewsHandlerDispatcher {
public:
    static constexpr const char* kCallbackKey = "NewsHandlerDispatcher::callback";

    struct Picture {
        std::string newsId;
        eng::PixelRows rows;
    };

    void add(Picture picture);
    // Posts the drawing-thread call (through the engine's thread-safe posting); `done` runs there last.
    void dispatch(std::function<void()> done);
    size_t pending() const;

    // Drawing thread: records the ids, then one dialog per picture; a picture that gives no dialog is
    // skipped. Answers how many dialogs were shown.
    static size_t present(std::vector<Picture> pictures);

private:
    mutable std::mutex mutex_;
    std::vector<Picture> pictures_;
};
