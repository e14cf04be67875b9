#pragma once

#include "tarvelo/ScenarioCommand.h"

#include <set>
#include <string>
#include <vector>

class ScenarioTarget;

// Runs parsed scenario commands against a target. Every command that hands something to the app (a touch
// step, a key, text, done, a host callback) is followed by one frame, so its effect is in place for the
// next command. A single-finger command uses finger 0.
class ScenarioRunner {
public:
    static constexpr float kFrameSeconds = 1.f / 60.f;

    explicit ScenarioRunner(ScenarioTarget& target) : target_(target) {}

    // False at the first command that fails, with "<source>:<line>: <reason>" in `error`. Stops early at
    // `quit` or when the target stops.
    bool run(const std::vector<ScenarioCommand>& commands, const std::string& source, std::string& error);
    // Frames that `seconds` make at 60 per second, rounded to the nearest frame.
    static int framesFor(double seconds);

private:
    bool runOne(const ScenarioCommand& c, std::string& error);
    bool inside(double x, double y, std::string& error) const;
    bool touchStep(ScenarioCommand::TouchPhase phase, int id, double x, double y, std::string& error);

    ScenarioTarget& target_;
    std::set<int> fingersDown_;
    bool quit_ = false;
};
