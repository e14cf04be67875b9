#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/desktop/DesktopHost.h"
#include "tarvelo/HostViewPainter.h"

struct SDL_Window;

namespace eng {
class Renderer;
}

// Where the runner draws: a real window (accelerated renderer, else SDL's software one) or, headless,
// the software renderer into memory. Both draw the stage and then the host's stand-ins for its device
// views, so screenshots show what a window would.
class RunnerDisplay {
public:
    RunnerDisplay();
    ~RunnerDisplay();
    RunnerDisplay(const RunnerDisplay&) = delete;
    RunnerDisplay& operator=(const RunnerDisplay&) = delete;

    // False, with the reason in `error`, when no renderer could be made (or no window opened).
    bool open(bool headless, int width, int height, std::string& error);
    void close();
    bool windowed() const { return window_ != nullptr; }

    // In a window: draws the stage and the host's views and shows them. Headless: nothing (frames
    // are drawn only when a screenshot is taken).
    void show(const std::vector<DesktopOverlayItem>& hostViews);
    // In the background nothing moves, but the window still answers.
    void presentOnly();
    bool screenshot(const std::string& path, const std::vector<DesktopOverlayItem>& hostViews,
                    std::string& error);

private:
    void draw(const std::vector<DesktopOverlayItem>& hostViews);

    std::unique_ptr<eng::Renderer> renderer_;
    HostViewPainter painter_;
    SDL_Window* window_ = nullptr;
    bool sdlVideo_ = false;
};
