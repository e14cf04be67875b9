#pragma once

#include <chrono>
#include <thread>

#include "engine/Stage.h"

// Waiting helpers for asynchronous tests. The deadline only bounds a hung test; no assertion
// depends on how long anything took.
namespace testframes {

constexpr std::chrono::seconds kDeadline{20};

template <class Predicate>
bool waitFor(Predicate done) {
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs frames until `done` holds.
template <class Predicate>
bool frameUntil(Predicate done) {
    return waitFor([&] {
        eng::Stage::instance()->frame(1.f / 60.f);
        return done();
    });
}

}  // namespace testframes
