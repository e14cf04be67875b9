/*
 * Serves one process-wide generator behind a mutex, so equal seeds and call order repeat the
 * sequence.
 */
#include "engine/Rand.h"

#include <mutex>
#include <random>

namespace eng {

namespace {
std::mutex& randMutex() {
    static std::mutex m;
    return m;
}
std::mt19937& engine() {
    static std::mt19937 e(5489u);
    return e;
}
}  // namespace

void Rand::seed(uint32_t s) {
    std::lock_guard<std::mutex> lock(randMutex());
    engine().seed(s);
}

int Rand::next() {
    std::lock_guard<std::mutex> lock(randMutex());
    return static_cast<int>(engine()() & 0x7fffffffu);
}

float Rand::unit() {
    std::lock_guard<std::mutex> lock(randMutex());
    // Keeps 24 bits, which a float holds exactly, so the largest result stays below 1.
    return static_cast<float>((engine()() >> 8) * (1.0 / 16777216.0));
}

}  // namespace eng
