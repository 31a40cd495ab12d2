#pragma once
// The game's one random source, seeded per process (`--seed`, default 1) so
// that headless runs repeat exactly.
#include <cstdint>

namespace engine::Random {

void seed(uint32_t s);
// Whole number in [minInclusive, maxExclusive); min when the range is empty.
int range(int minInclusive, int maxExclusive);
// Real number in [min, max].
float range(float min, float max);
// Real number in [0, 1].
float value();

}  // namespace engine::Random
