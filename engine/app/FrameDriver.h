#pragma once
// What advances the game one frame: headless (a fixed frame time, nothing
// drawn) or a window (events pumped, the frame drawn and shown). Scripted
// sessions run on either.
#include <string>

namespace engine {

class Runtime;

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Runs one frame. Headless: exactly `frameSeconds` of real time.
    virtual void frame(Runtime& runtime, float frameSeconds) = 0;
    // Saves the frame as it stands now as a PNG; false when it was not saved
    // (headless draws nothing).
    virtual bool screenshot(const std::string& path) {
        (void)path;
        return false;
    }
    // Whether frames are drawn, so that a screenshot that was not saved failed.
    virtual bool draws() const { return false; }
    // The player closed the window.
    virtual bool quitRequested() const { return false; }
};

class HeadlessDriver : public FrameDriver {
public:
    void frame(Runtime& runtime, float frameSeconds) override;
};

}  // namespace engine
