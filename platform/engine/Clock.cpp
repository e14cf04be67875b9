/*
 * Holds one process-wide time in an atomic, so threads can read it while another advances it.
 */
#include "engine/Clock.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<double>& now() {
    static std::atomic<double> t{0.0};
    return t;
}
}  // namespace

double Clock::seconds() {
    return now().load(std::memory_order_acquire);
}

void Clock::advance(double dt) {
    double cur = now().load(std::memory_order_relaxed);
    // A failed exchange reloads `cur`, so a concurrent advance is kept, not overwritten.
    while (!now().compare_exchange_weak(cur, cur + dt, std::memory_order_acq_rel)) {
    }
}

void Clock::reset(double to) {
    now().store(to, std::memory_order_release);
}

}  // namespace eng
