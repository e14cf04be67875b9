#pragma once

#include <cstddef>

namespace eng {

// Collects what a visit wants drawn. The scene walk only counts nodes for now; drawing back ends extend it.
class RenderQueue {
public:
    virtual ~RenderQueue() = default;
    size_t visited() const { return visited_; }
    void noteVisited() { ++visited_; }
    void reset() { visited_ = 0; }

private:
    size_t visited_ = 0;
};

}  // namespace eng
