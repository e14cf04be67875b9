/*
 * Opens the SDL output, draws frames into it and takes it down again. A frame is the renderer's
 * stage first, then the host views painted over it; show presents that frame in a window, while
 * screenshot reads its pixels back and saves them as a PNG. open has to succeed before anything is
 * drawn, and close releases whatever open got done, even when it failed halfway.
 */
#include "tarvelo/RunnerDisplay.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/GraphNode.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"

RunnerDisplay::RunnerDisplay() = default;

RunnerDisplay::~RunnerDisplay() {
    close();
}

bool RunnerDisplay::open(bool headless, int width, int height, std::string& error) {
    if (headless) {
        // Sound and anything else SDL starts stay silent too.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        renderer_ = eng::Renderer::createHeadless(width, height);
        if (!renderer_) {
            error = "no software renderer: " + std::string(SDL_GetError());
            return false;
        }
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = "no window can be opened (" + std::string(SDL_GetError()) + "); use --headless with --script";
        return false;
    }
    // Set right after the init, so that close shuts the subsystems down even when the window or
    // the renderer below fails.
    sdlVideo_ = true;
    window_ = SDL_CreateWindow("Rirez Tarvelo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_SHOWN);
    if (!window_) {
        error = "cannot open the window: " + std::string(SDL_GetError());
        return false;
    }
    renderer_ = eng::Renderer::createForWindow(window_, true);
    if (!renderer_) {
        renderer_ = eng::Renderer::createForWindow(window_, false);
    }
    if (!renderer_) {
        error = "no renderer for the window: " + std::string(SDL_GetError());
        return false;
    }
    SDL_StartTextInput();
    return true;
}

// Releases in the reverse order of open: the renderer before the window it draws to, the window
// before the video subsystem. The checks let a second call, such as the destructor's after an
// explicit close, find nothing left to release.
void RunnerDisplay::close() {
    painter_ = HostViewPainter();
    renderer_.reset();
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (sdlVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        sdlVideo_ = false;
    }
}

void RunnerDisplay::draw(const std::vector<DesktopOverlayItem>& hostViews) {
    renderer_->renderStage();
    painter_.draw(*renderer_, hostViews);
}

void RunnerDisplay::show(const std::vector<DesktopOverlayItem>& hostViews) {
    if (window_ && renderer_) {
        draw(hostViews);
        renderer_->present();
    }
}

void RunnerDisplay::presentOnly() {
    if (renderer_) {
        renderer_->present();
    }
}

bool RunnerDisplay::screenshot(const std::string& path, const std::vector<DesktopOverlayItem>& hostViews,
                               std::string& error) {
    if (!renderer_) {
        error = "screenshot: nothing is drawn";
        return false;
    }
    // Drawn afresh because show draws nothing in a headless run; the pixels are then read back
    // without presenting the frame.
    draw(hostViews);
    eng::Ptr<eng::Bitmap> shot(renderer_->readScreen());
    if (!shot) {
        error = "screenshot: cannot read the window's pixels";
        return false;
    }
    if (!shot->savePng(path)) {
        error = "screenshot: cannot write " + path;
        return false;
    }
    return true;
}
