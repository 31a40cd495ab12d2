#pragma once
// The game's clock. One per process: the time scale is shared by the whole
// game (1 in play, 0 behind panels, a crawl under the bullet camera).
//
// Scaled frame time = real frame time x time scale, the real frame time
// capped at `maximumDeltaTime`. Physics steps are `fixedDeltaTime` of scaled
// time each, so none run while the time scale is 0.
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float fixedDeltaTime = 0.02f;        // seconds of scaled time per physics step
    static constexpr float maximumDeltaTime = 1.f / 3.f;  // cap on one frame's real time

    static float timeScale();
    static void setTimeScale(float s);  // negative values are taken as 0

    // Scaled seconds of this frame; inside a physics step, the step's length.
    static float deltaTime();
    static float unscaledDeltaTime();  // real seconds of this frame (capped)
    static double time();              // scaled seconds since process start (physics time inside a step)
    static double unscaledTime();      // real seconds since process start
    static int64_t frameCount();
    static bool inPhysicsStep();
    static int64_t physicsStepCount();

    // --- driven by the main loop ---------------------------------------------
    static void reset();  // process start
    static void beginFrame(float realSeconds);
    // Number of physics steps due this frame (consumes the accumulated time).
    static int takePhysicsSteps();
    static void beginPhysicsStep();
    static void endPhysicsStep();
};

}  // namespace engine
