#include "engine/app/Runtime.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
Runtime* gCurrent = nullptr;
}

Runtime::Runtime() {
    gCurrent = this;
}
Runtime::~Runtime() {
    scenes_.shutdown();
    if (gCurrent == this) gCurrent = nullptr;
}

Runtime& Runtime::current() {
    return *gCurrent;
}
Runtime* Runtime::live() {
    return gCurrent;
}

void Runtime::frame(float realSeconds) {
    scenes_.setInFrame(true);
    Time::beginFrame(realSeconds);
    if (beforeInput) beforeInput();
    Input::beginFrame();

    for (Scene* s : scenes_.liveScenes()) s->runStarts();

    int steps = Time::takePhysicsSteps();
    for (int i = 0; i < steps; ++i) {
        Time::beginPhysicsStep();
        for (Scene* s : scenes_.liveScenes()) s->runPhysicsStepComponents();
        for (Scene* s : scenes_.liveScenes()) s->runPhysicsStepSystems(Time::fixedDeltaTime);
        for (Scene* s : scenes_.liveScenes()) s->resumePhysicsStepSequences();
        Time::endPhysicsStep();
    }

    for (Scene* s : scenes_.liveScenes()) s->runUpdate();
    for (Scene* s : scenes_.liveScenes()) s->resumeSequences();
    for (Scene* s : scenes_.liveScenes()) s->runAnimation(Time::deltaTime(), Time::unscaledDeltaTime());
    for (Scene* s : scenes_.liveScenes()) s->runLateUpdate();

    if (render) render();

    for (Scene* s : scenes_.liveScenes()) s->endOfFrame();
    scenes_.setInFrame(false);
    scenes_.applyPendingLoads();
    Input::endFrame();
    if (endOfFrame) endOfFrame();
}

}  // namespace engine
