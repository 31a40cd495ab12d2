#pragma once
// The main loop's heart: one frame over every live scene, in the engine's
// fixed order (see Scene.h). The window and the headless runner both drive it.
#include <functional>

#include "engine/app/SceneManager.h"

namespace engine {

class Runtime {
public:
    Runtime();
    ~Runtime();

    SceneManager& scenes() { return scenes_; }
    static Runtime& current();  // the runtime of this process
    static Runtime* live();     // the same, or null between processes

    // One frame of `realSeconds` of real time.
    void frame(float realSeconds);

    // Hooks: before the frame's input is read (the window pumps events), and
    // where the frame is drawn.
    std::function<void()> beforeInput;
    std::function<void()> render;
    // Called at the end of every frame (the preferences store ticks here).
    std::function<void()> endOfFrame;

private:
    SceneManager scenes_;
};

}  // namespace engine
