#pragma once
// Starting the game as a new process would: clocks, input and shared flags
// back to their start values, the scene list registered, the start screen
// opened. The preferences store and the local clock are installed by the
// caller and outlive a launch, like the disk and the wall clock do.
#include <cstdint>
#include <string>

namespace engine {
class Runtime;
}

namespace scenes {

struct LaunchOptions {
    uint32_t seed = 1;
    bool headless = true;
};

void launch(engine::Runtime& runtime, const LaunchOptions& options);

// The first step of a launch on its own, for tests and benchmarks that build
// their scenes themselves: clocks, input, sound, the random source and the
// shared flags back to their start values.
void resetProcessState(uint32_t seed = 1);

}  // namespace scenes
