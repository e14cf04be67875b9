/*
 * Plays parsed scenario commands, in order, against a ScenarioTarget. run stops at the first
 * failure and adds its source and line; runOne turns each command into calls on the target, and
 * the touch commands all go through touchStep. That method shares the set of fingers held down
 * across commands, so impossible sequences are refused. Input to the app is followed by one
 * simulated frame, so the next command sees its effect.
 */
#include "tarvelo/ScenarioRunner.h"

#include "tarvelo/ScenarioTarget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// %g drops needless zeros, so messages show 12.5 and 100 much as the scenario has them.
std::string pixels(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

// Rounds to the nearest frame. With the 1/60 s frame named in the usage text, 0.5 s gives 30
// frames, 0.01 s gives 1 and 0.005 s gives 0.
int ScenarioRunner::framesFor(double seconds) {
    return static_cast<int>(std::lround(seconds / kFrameSeconds));
}

bool ScenarioRunner::run(const std::vector<ScenarioCommand>& commands, const std::string& source,
                         std::string& error) {
    for (const ScenarioCommand& c : commands) {
        // Asked before each command, so what follows a quit is skipped. Ending early this way
        // still counts as success.
        if (quit_ || target_.stopped()) {
            break;
        }
        std::string why;
        if (!runOne(c, why)) {
            error = source + ":" + std::to_string(c.line) + ": " + why;
            return false;
        }
    }
    return true;
}

// The edges count as inside: in a window 1365 wide, x may be 0 or 1365.
bool ScenarioRunner::inside(double x, double y, std::string& error) const {
    if (x < 0 || y < 0 || x > target_.windowWidth() || y > target_.windowHeight()) {
        error = "point (" + pixels(x) + ", " + pixels(y) + ") is outside the " +
                std::to_string(target_.windowWidth()) + "x" + std::to_string(target_.windowHeight()) +
                " window";
        return false;
    }
    return true;
}

bool ScenarioRunner::touchStep(ScenarioCommand::TouchPhase phase, int id, double x, double y,
                               std::string& error) {
    using TP = ScenarioCommand::TouchPhase;
    if (!inside(x, y, error)) {
        return false;
    }
    // All checks come before the set or the target changes, so a refused step leaves the finger as
    // it was: down after a move outside the window, for example.
    const bool down = fingersDown_.count(id) > 0;
    if (phase == TP::Down && down) {
        error = "finger " + std::to_string(id) + " is already down";
        return false;
    }
    if (phase != TP::Down && !down) {
        error = "finger " + std::to_string(id) + " is not down";
        return false;
    }
    const ScenarioTarget::Phase p = phase == TP::Down   ? ScenarioTarget::Phase::Began
                                    : phase == TP::Move ? ScenarioTarget::Phase::Moved
                                                        : ScenarioTarget::Phase::Ended;
    if (phase == TP::Down) {
        fingersDown_.insert(id);
    } else if (phase == TP::Up) {
        fingersDown_.erase(id);
    }
    target_.touch(p, {{id, eng::P2(static_cast<float>(x), static_cast<float>(y))}});
    target_.simulate(1);
    return true;
}

// Relies on the parser for the size of `points`: two values for a point, four for a drag. They are
// indexed without a check.
bool ScenarioRunner::runOne(const ScenarioCommand& c, std::string& error) {
    using K = ScenarioCommand::Kind;
    using TP = ScenarioCommand::TouchPhase;
    const auto& pt = c.points;
    switch (c.kind) {
        case K::Wait:
            target_.simulate(framesFor(c.seconds));
            return true;
        case K::Realtime:
            target_.realtime(c.seconds);
            return true;
        case K::Settle:
            // Running out of time is a warning, not a failure; the scenario goes on with the next
            // command.
            if (!target_.settle(c.seconds)) {
                std::fprintf(stderr, "tarvelo: line %d: settle: requests still busy after %g s\n", c.line,
                             c.seconds);
            }
            return true;
        case K::Tap:
            if (!inside(pt[0], pt[1], error)) {
                return false;
            }
            return touchStep(TP::Down, 0, pt[0], pt[1], error) && touchStep(TP::Up, 0, pt[0], pt[1], error);
        case K::Down:
            return touchStep(TP::Down, 0, pt[0], pt[1], error);
        case K::Move:
            return touchStep(TP::Move, 0, pt[0], pt[1], error);
        case K::Up:
            return touchStep(TP::Up, 0, pt[0], pt[1], error);
        case K::Drag: {
            // Both ends are checked before the finger goes down, so a bad end point can't leave
            // finger 0 held.
            if (!inside(pt[0], pt[1], error) || !inside(pt[2], pt[3], error) ||
                !touchStep(TP::Down, 0, pt[0], pt[1], error)) {
                return false;
            }
            // At least one step, so that a drag of 0 seconds still moves and the division below
            // isn't by zero.
            const int steps = std::max(1, framesFor(c.seconds));
            // The last step has t = 1 and lands on the end point. From x 100 to 400 in 3 steps the
            // moves go to 200, 300 and 400. Points between two ends inside the window are inside
            // too, so the results aren't tested. The down and up add a frame each.
            for (int i = 1; i <= steps; ++i) {
                const double t = static_cast<double>(i) / steps;
                touchStep(TP::Move, 0, pt[0] + (pt[2] - pt[0]) * t, pt[1] + (pt[3] - pt[1]) * t, error);
            }
            return touchStep(TP::Up, 0, pt[2], pt[3], error);
        }
        case K::Touch:
            return touchStep(c.phase, c.touchId, pt[0], pt[1], error);
        case K::Key: {
            // Indexed by the Key enum's value, so the order here must stay Back, Background,
            // Foreground.
            static const char* kCallbacks[] = {"nativeOnBackKeyPressed", "nativeOnWillEnterBackground",
                                               "nativeOnDidEnterForeground"};
            if (!target_.hostCallback(kCallbacks[static_cast<int>(c.key)], {}, error)) {
                return false;
            }
            target_.simulate(1);
            return true;
        }
        case K::Text:
            if (!target_.typeText(c.word, error)) {
                return false;
            }
            target_.simulate(1);
            return true;
        case K::Done:
            if (!target_.keyboardDone(error)) {
                return false;
            }
            target_.simulate(1);
            return true;
        case K::Host:
            if (!target_.hostCallback(c.word, c.args, error)) {
                return false;
            }
            target_.simulate(1);
            return true;
        case K::Open:
            // The target waits for the home and runs the frame after the opening itself.
            return target_.openScreen(c.word, error);
        case K::Screenshot:
            return target_.screenshot(c.word, error);
        case K::Dump:
            return target_.dump(c.word, error);
        case K::Quit:
            // Takes effect in run, which tests the flag before the next command.
            quit_ = true;
            return true;
    }
    // Every Kind returns above; this is reached just for a value outside the enum.
    error = "unknown command";
    return false;
}
