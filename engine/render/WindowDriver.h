#pragma once
// The game in a window: an SDL2 window with an OpenGL 3.3 core context, the
// player's mouse, touch and keyboard fed into Input and the widgets, every
// live scene drawn by its cameras and canvases, sound through SDL2_mixer.
//
//   auto window = engine::WindowDriver::open(options, &error);  // null: no display or GL
//   window->run(runtime);                                       // the game loop, until quit
//
// Scripted sessions drive it one frame at a time with `frame` instead.
#include <memory>
#include <string>
#include <vector>

#include "engine/app/FrameDriver.h"
#include "engine/core/Math.h"

namespace engine {

struct Settings;

namespace render {
struct UiFrame;
struct DrawStats;
}  // namespace render

struct WindowOptions {
    int width = 1280, height = 720;  // window size in pixels
    bool fullscreen = false;         // desktop full screen; F11 toggles
    // Frames a second at most in free play; 0 = no cap beyond vsync; -1 = the display's refresh rate.
    int frameCap = 0;
    bool vsync = true;
    bool pauseOnFocusLoss = true;  // `run` stops the game while the window is not focused
    bool sound = true;             // open the audio device (SDL2_mixer); without it the game stays silent
    bool resizable = true;
    std::vector<std::string> keyBindings;  // "Physical=GameKey" entries, see KeyMap.h
    std::string title = "Sniper";

    // The window the settings file asks for (size, full screen, frame cap,
    // pause on focus loss, key bindings).
    static WindowOptions fromSettings(const Settings& settings);
};

// Window sides the game asks for at most and at least, whatever the settings
// say; the driver's own limit (often 16384) may lower the most further.
inline constexpr int kMaxWindowSide = 16384;
inline constexpr int kMinWindowSide = 64;

class WindowDriver : public FrameDriver {
public:
    // Opens the window. Null, with the reason in `error`, when there is no
    // display or no OpenGL 3.3 (the reason then names what the driver offers).
    static std::unique_ptr<WindowDriver> open(const WindowOptions& options, std::string* error);
    // What a player without a window can try instead, for the message.
    static std::string whatToTry();
    ~WindowDriver() override;

    // One frame: events in, `runtime.frame`, draw, swap. The frame lasts
    // `frameSeconds` of game time when positive (a script drives it), else the
    // real time since the last frame.
    void frame(Runtime& runtime, float frameSeconds) override;
    // Draws the game as it stands and saves it as a PNG; false (the reason
    // in lastScreenshotError) when it could not be saved.
    bool screenshot(const std::string& path) override;
    bool draws() const override;
    bool quitRequested() const override;
    // The plain game loop: frames at real time until the player quits.
    void run(Runtime& runtime);

    void setFullscreen(bool on);
    bool fullscreen() const;
    Vec2 drawableSize() const;  // pixels of the window's surface
    // What the last drawn frame held (for tests and the benchmark).
    const render::UiFrame& lastUi() const;
    const render::DrawStats& lastStats() const;
    int lastGlyphCount() const;
    int framesDrawn() const;  // frames drawn since the window opened
    // Of them, those shown: a frame is shown once the next one is worked
    // out, or at once when the next one draws nothing new.
    int framesShown() const;
    int frameCap() const;                     // frames a second at most in free play (0: none)
    std::string lastScreenshotError() const;  // empty when the last one was saved
    // Draws the live scenes once without running a frame (the benchmark's render-only loop).
    void drawOnly(Runtime& runtime);
    // Clears and swaps, nothing else (the benchmark's baseline).
    void clearAndSwap();

    struct Impl;

private:
    explicit WindowDriver(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
