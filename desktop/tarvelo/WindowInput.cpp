/*
 * Drains SDL's event queue and passes each event on to the part that acts on it. Mouse events go
 * through MouseFingers, whose changes reach the touch sink; typed text, Backspace and Enter are
 * offered to the host's web view first and to the keyboard router after that. Window state, the
 * back key and compass headings become host callbacks. In a scripted run handle() drops everything
 * except closing and F12.
 */
#include "tarvelo/WindowInput.h"

#include <SDL.h>

#include <string>

#include "host/desktop/DesktopHost.h"
#include "tarvelo/KeyboardRouter.h"

// The host, router and mouse are kept by reference and must outlive this object.
WindowInput::WindowInput(DesktopHost& host, KeyboardRouter& keyboard, MouseFingers& mouse, TouchSink touch,
                         std::function<void()> screenshot)
    : host_(host),
      keyboard_(keyboard),
      mouse_(mouse),
      touch_(std::move(touch)),
      screenshot_(std::move(screenshot)) {}

void WindowInput::pump(bool scripted) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handle(event, scripted);
    }
}

// One mouse or Ctrl event can produce several changes; they are delivered in the order given.
void WindowInput::inject(const std::vector<MouseFingers::Change>& changes) {
    for (const MouseFingers::Change& c : changes) {
        touch_(c.phase, c.touches);
    }
}

void WindowInput::handle(const SDL_Event& event, bool scripted) {
    // The modifier state covers both Ctrl keys, so releasing one while the other is held still
    // counts as held.
    const bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
    switch (event.type) {
        case SDL_QUIT:
            // The flag is only ever set. pump() goes on draining the queue, and the owner learns
            // of the close through closed().
            closed_ = true;
            return;
        case SDL_WINDOWEVENT:
            if (scripted) {
                return;
            }
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                host_.inject("nativeOnWillEnterBackground", {});
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                host_.inject("nativeOnDidEnterForeground", {});
            }
            return;
        case SDL_KEYDOWN:
            // Tested before `scripted`, so that a screenshot can be taken during a scenario too.
            if (event.key.keysym.sym == SDLK_F12) {
                screenshot_();
                return;
            }
            if (!scripted) {
                keyDown(event);
            }
            return;
        case SDL_KEYUP:
            if (!scripted && (event.key.keysym.sym == SDLK_LCTRL || event.key.keysym.sym == SDLK_RCTRL)) {
                inject(mouse_.ctrlChanged(ctrl));
            }
            return;
        case SDL_TEXTINPUT:
            // Typing after a tap on a page goes to that page.
            if (!scripted && !host_.webViewText(event.text.text)) {
                keyboard_.type(event.text.text);
            }
            return;
        case SDL_MOUSEBUTTONDOWN:
            if (!scripted && event.button.button == SDL_BUTTON_LEFT) {
                inject(mouse_.press(eng::P2(event.button.x, event.button.y), ctrl));
            }
            return;
        case SDL_MOUSEMOTION:
            if (!scripted) {
                inject(mouse_.motion(eng::P2(event.motion.x, event.motion.y), ctrl));
            }
            return;
        case SDL_MOUSEBUTTONUP:
            if (!scripted && event.button.button == SDL_BUTTON_LEFT) {
                inject(mouse_.release(eng::P2(event.button.x, event.button.y)));
            }
            return;
        default:
            return;
    }
}

// The order matters: Backspace acts on repeats as well, a first Enter is offered to the page, and
// only then are the remaining repeats dropped.
void WindowInput::keyDown(const SDL_Event& event) {
    // Held down, it keeps deleting, as a keyboard's does.
    if (event.key.keysym.sym == SDLK_BACKSPACE) {
        if (!host_.webViewKey("Backspace", 8)) {
            keyboard_.backspace();
        }
        return;
    }
    // When the page takes Enter, done() is not called, so one press does not act in two places.
    if ((event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) && !event.key.repeat &&
        host_.webViewKey("Enter", 13)) {
        return;
    }
    // From here a held key counts once: holding Escape sends a single back press, and an arrow
    // turns the compass one step per press.
    if (event.key.repeat) {
        return;
    }
    switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            host_.inject("nativeOnBackKeyPressed", {});
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            keyboard_.done();
            break;
        case SDLK_LEFT:
        case SDLK_RIGHT:
            if (host_.compassRunning()) {
                heading_ += event.key.keysym.sym == SDLK_LEFT ? -10.f : 10.f;
                // Keeps the heading from 0 up to but not including 360. Left from 0 gives -10 and
                // then 350; right from 350 gives 360 and then 0. One correction is enough because
                // a step is 10.
                heading_ =
                    heading_ < 0.f ? heading_ + 360.f : (heading_ >= 360.f ? heading_ - 360.f : heading_);
                host_.inject("nativeOnCompassUpdate", {std::to_string(heading_)});
            }
            break;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            inject(mouse_.ctrlChanged(true));
            break;
        default:
            break;
    }
}
