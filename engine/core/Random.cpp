/*
 * Every draw comes from one generator, made on first use with seed 1, so results depend on the
 * seed and on the order of all calls before.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine::Random {
namespace {
std::mt19937& engine() {
    static std::mt19937 e(1);
    return e;
}
}  // namespace

void seed(uint32_t s) {
    engine().seed(s);
}

int range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(engine());
}

float range(float lo, float hi) {
    if (hi <= lo) return lo;
    return lo + (hi - lo) * value();
}

float value() {
    return static_cast<float>(engine()() / 4294967295.0);
}

}  // namespace engine::Random
