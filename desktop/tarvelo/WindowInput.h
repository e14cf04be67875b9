#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Pointer.h"
#include "tarvelo/MouseFingers.h"

class DesktopHost;
class KeyboardRouter;
union SDL_Event;

// Turns a window's events into what a phone would give the app: the mouse into fingers, Escape into the
// back key, typing into the focused input, minimising into the background callbacks, the arrow keys into
// compass headings while the compass runs. During a scenario only closing the window and F12 count, so
// a person's stray mouse cannot change a scripted run.
class WindowInput {
public:
    using Touches = std::vector<std::pair<int, eng::P2>>;
    using TouchSink = std::function<void(eng::PointerEvent::Phase, const Touches&)>;

    WindowInput(DesktopHost& host, KeyboardRouter& keyboard, MouseFingers& mouse, TouchSink touch,
                std::function<void()> screenshot);

    // Handles every event waiting in SDL's queue.
    void pump(bool scripted);
    void handle(const SDL_Event& event, bool scripted);
    bool closed() const { return closed_; }

private:
    void keyDown(const SDL_Event& event);
    void inject(const std::vector<MouseFingers::Change>& changes);

    DesktopHost& host_;
    KeyboardRouter& keyboard_;
    MouseFingers& mouse_;
    TouchSink touch_;
    std::function<void()> screenshot_;
    bool closed_ = false;
    float heading_ = 0.f;
};
