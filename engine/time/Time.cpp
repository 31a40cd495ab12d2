/*
 * Holds the clock's single state and advances it. beginFrame adds the frame's time to the totals
 * and the accumulator, takePhysicsSteps turns the accumulator into a step count, and each step is
 * then bracketed by beginPhysicsStep and endPhysicsStep. Between those two calls, time and
 * deltaTime answer with physics values.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {
namespace {
struct State {
    float scale = 1;
    float delta = 0;
    float unscaledDelta = 0;
    double time = 0;
    double unscaledTime = 0;
    double physicsTime = 0;
    double accumulator = 0;
    int64_t frames = 0;
    int64_t steps = 0;
    bool inStep = false;
};
State s;
}  // namespace

float Time::timeScale() {
    return s.scale;
}
void Time::setTimeScale(float v) {
    s.scale = std::max(0.f, v);
}
float Time::deltaTime() {
    return s.inStep ? fixedDeltaTime : s.delta;
}
float Time::unscaledDeltaTime() {
    return s.unscaledDelta;
}
double Time::time() {
    return s.inStep ? s.physicsTime : s.time;
}
double Time::unscaledTime() {
    return s.unscaledTime;
}
int64_t Time::frameCount() {
    return s.frames;
}
bool Time::inPhysicsStep() {
    return s.inStep;
}
int64_t Time::physicsStepCount() {
    return s.steps;
}

void Time::reset() {
    s = State{};
}

void Time::beginFrame(float real) {
    // Capped before scaling, so a 2 s stall counts as a third of a second on both clocks.
    real = std::clamp(real, 0.f, maximumDeltaTime);
    s.frames++;
    s.unscaledDelta = real;
    s.delta = real * s.scale;
    s.unscaledTime += real;
    s.time += s.delta;
    s.accumulator += s.delta;
}

int Time::takePhysicsSteps() {
    // A small tolerance so that 50 frames of 0.02 s give exactly 50 steps.
    int n = 0;
    // With 0.05 s accumulated this gives two steps and carries 0.01 s into the next frame.
    while (s.accumulator >= fixedDeltaTime - 1e-7) {
        s.accumulator -= fixedDeltaTime;
        n++;
    }
    // A step granted through the tolerance can leave a tiny negative remainder.
    if (s.accumulator < 0) s.accumulator = 0;
    return n;
}

void Time::beginPhysicsStep() {
    s.inStep = true;
    s.steps++;
    s.physicsTime += fixedDeltaTime;
}

void Time::endPhysicsStep() {
    s.inStep = false;
}

}  // namespace engine
