#include "engine/app/FrameDriver.h"

#include "engine/app/Runtime.h"

namespace engine {

void HeadlessDriver::frame(Runtime& rt, float frameSeconds) {
    rt.frame(frameSeconds);
}

}  // namespace engine
