#pragma once

#include <functional>

namespace eng {

// Steps frames with a fixed dt; the engine clock advances by dt per frame, so runs are deterministic.
class HeadlessLoop {
public:
    explicit HeadlessLoop(float dt = 1.f / 60.f);
    float dt() const { return dt_; }
    // Steps n frames (none while the stage's animation is stopped). Returns the frames stepped.
    int frames(int n);
    // Steps the frames that make up `seconds`, rounded to the nearest frame.
    int seconds(double seconds);
    // Steps until pred() holds or maxFrames have run; true when pred() held.
    bool until(const std::function<bool()>& pred, int maxFrames);

private:
    float dt_;
};

}  // namespace eng
