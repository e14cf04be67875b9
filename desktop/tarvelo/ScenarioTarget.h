#pragma once

#include "engine/Geometry.h"
#include "engine/Pointer.h"

#include <string>
#include <utility>
#include <vector>

// What a scenario drives: the runner's stage, host and screen. Points are window pixels, origin top left.
class ScenarioTarget {
public:
    using Phase = eng::PointerEvent::Phase;

    virtual ~ScenarioTarget() = default;
    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
    // Runs `count` frames of 1/60 s under the simulated clock, without sleeping.
    virtual void simulate(int count) = 0;
    // Runs frames in real time until no request is in flight or queued, at most `maxSeconds`; false when
    // the time ran out first.
    virtual bool settle(double maxSeconds) = 0;
    // Runs frames in real time for `seconds`, whatever is in flight (a stream playing on another thread).
    virtual void realtime(double seconds) = 0;
    // Queues touches for the next frame.
    virtual void touch(Phase phase, const std::vector<std::pair<int, eng::P2>>& touches) = 0;
    // A host callback by its native name with the scenario's words.
    virtual bool hostCallback(const std::string& name, const std::vector<std::string>& args,
                              std::string& error) = 0;
    // The active keyboard input (the engine's focused edit box, else the host's field) takes `text` as its
    // whole text and reports the change; false when no input is active.
    virtual bool typeText(const std::string& text, std::string& error) = 0;
    // The active input's done key.
    virtual bool keyboardDone(std::string& error) = 0;
    // Opens a screen by its identifier through the app's navigator, as a tap on its door would, once the
    // home has started its session; then runs one frame. A screen that does not exist yet is reported
    // ("not available: ID") and skipped. False when the home never became ready.
    virtual bool openScreen(const std::string& id, std::string& error) = 0;
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
    virtual bool dump(const std::string& path, std::string& error) = 0;
    // True when the run must end early (the window was closed, the app ended).
    virtual bool stopped() const = 0;
};
