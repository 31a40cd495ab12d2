#include "engine/render/WindowDriver.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/app/Runtime.h"
#include "engine/audio/MixerBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/host/AppExit.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/render/Gl.h"
#include "engine/render/KeyMap.h"
#include "engine/render/KeyboardFocus.h"
#include "engine/render/PointerRouter.h"
#include "engine/render/Quality.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiLayout.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/Visuals.h"

namespace engine {

using Clock = std::chrono::steady_clock;

struct WindowDriver::Impl {
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoUp = false;
    // Made once the context is current and gone before it is: their
    // destructors call OpenGL, which has nothing to call without a context.
    std::unique_ptr<render::SceneRenderer> scene;
    std::unique_ptr<render::UiRenderer> ui;
    render::KeyMap keys;
    render::PointerRouter pointers;
    render::UiFrame lastUi;
    int lastGlyphs = 0;
    int framesDrawn = 0, framesShown = 0;
    bool quit = false;
    bool focused = true;
    bool audioPausedByUs = false;
    // The game's lowered resolution, as a fraction of the window (1 = full).
    float resolutionFactor = 1;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int fboW = 0, fboH = 0;
    std::string pendingShot, shotError;
    Clock::time_point lastFrame = Clock::now();
    // Frames a second at most in free play (0: no cap): the settings' cap,
    // or the display's refresh rate when they leave it to the display.
    int frameCap = 0;
    // What the last drawn frame showed, so that a free-play frame showing the
    // same (a menu where nothing moves) is neither drawn nor swapped again.
    uint64_t shownSignature = 0;
    bool redraw = true;          // the window was exposed or resized: draw anyway
    bool drawIfChanged = false;  // this frame may be skipped when nothing changed
    bool drewThisFrame = false;
    // The last frame drawn, handed to the rasteriser but not shown yet: it
    // is shown once the next frame has been updated and has handed over its
    // shadow map, right before it draws into the window (see present), so
    // that the rasteriser finishes one frame while the game works out the next.
    bool presentPending = false;
    bool mouseHeld = false;
    int primaryFinger = -2;  // finger that plays the pointer, -2 none
    Gamepad pad;             // the first game controller, as keys and looks
    SDL_GameController* controller = nullptr;
    Clock::time_point lastPad = Clock::now();

    ~Impl();
    Vec2 drawable() const;
    Vec2 toDrawable(float x, float y) const;
    // The game reads the pointer in the pixels of `Screen` (the lowered
    // resolution once the game has lowered it), as its screen-size maths expects.
    Vec2 toScreen(Vec2 drawablePx) const { return drawablePx * resolutionFactor; }
    void pump(Runtime& rt);
    void handle(const SDL_Event& e, Runtime& rt);
    void applyResolutionRequest();
    void draw(Runtime& rt);
    // `shown`: the part of the window (x, y down, w, h) the world shows
    // through; `glass` the circle in it (centre, radius) under a scope.
    // Drawn straight into the window (nothing returned), or into a lowered
    // picture for the UI to stretch.
    std::optional<render::WorldPicture> drawScene(const std::vector<Scene*>& scenes,
                                                  const render::RenderQuality& q, Rect shown, Vec3 glass);
    void ensureSceneTarget(int w, int h);
    void saveScreenshot();
    // Shows the frame left pending, if there is one; before anything is
    // drawn into the window, before a wait, and when a frame draws nothing.
    void present();
    void pace();
    uint64_t signature(const std::vector<Scene*>& scenes, const render::RenderQuality& q) const;
};

namespace {

std::string sdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// FNV-1a over what a frame shows.
struct Signature {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) {
        bytes(&v, sizeof v);
    }
    void add(const std::string& s) {
        add(s.size());
        bytes(s.data(), s.size());
    }
    void add(const Color& c) {
        for (float f : {c.r, c.g, c.b, c.a}) add(f);
    }
};

}  // namespace

// Everything the UI renderer reads of each widget, where it lands, and the
// state of the window. A live camera means a world that may move under a
// still UI: such a frame always differs (0).
uint64_t WindowDriver::Impl::signature(const std::vector<Scene*>& scenes,
                                       const render::RenderQuality& q) const {
    for (Scene* s : scenes)
        for (Camera* c : s->findComponents<Camera>())
            if (c->enabled()) return 0;
    if (pointers.editing()) return 0;  // the caret blinks
    Signature sig;
    sig.add(render::keyboardFocus().focused());  // the focus ring moved
    Vec2 d = drawable();
    sig.add(d.x);
    sig.add(d.y);
    sig.add(resolutionFactor);
    sig.add(q.resolutionScale);
    for (const render::UiNode& n : lastUi.nodes) {
        const Object& o = *n.object;
        sig.add(n.object);
        sig.add(n.rect);
        sig.add(n.pixelsPerUnit);
        sig.add(o.transform().eulerAngles().z);
        if (const auto* b = o.getInParent<Button>()) {
            sig.add(b->interactable);
            sig.add(b->pressedLook);
        }
        if (const auto* img = o.get<Image>(); img && img->enabled()) {
            sig.add(1);
            sig.add(img->sprite);
            sig.add(img->color);
            sig.add(img->fillMethod);
            sig.add(img->fillAmount);
        }
        if (const auto* t = o.get<Text>(); t && t->enabled()) {
            sig.add(2);
            sig.add(t->text);
            sig.add(t->fontSize);
            sig.add(t->color);
            sig.add(t->alignment);
            sig.add(t->richText);
        }
        if (const auto* sl = o.get<Slider>(); sl && sl->enabled()) {
            sig.add(3);
            sig.add(sl->value());
            sig.add(sl->minValue);
            sig.add(sl->maxValue);
            sig.add(sl->interactable);
        }
        if (const auto* sb = o.get<Scrollbar>(); sb && sb->enabled()) {
            sig.add(4);
            sig.add(sb->value());
            sig.add(sb->size);
            sig.add(sb->topToBottom);
            sig.add(sb->interactable);
        }
        if (const auto* f = o.get<InputField>(); f && f->enabled()) {
            sig.add(5);
            sig.add(f->text);
        }
    }
    return sig.h == 0 ? 1 : sig.h;
}

WindowDriver::Impl::~Impl() {
    if (controller) SDL_GameControllerClose(controller);
    if (context) {
        SDL_GL_MakeCurrent(window, context);
        if (sceneFbo) {
            glDeleteFramebuffers(1, &sceneFbo);
            glDeleteTextures(1, &sceneColor);
            glDeleteRenderbuffers(1, &sceneDepth);
        }
        scene.reset();
        ui.reset();
        SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    if (videoUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

WindowOptions WindowOptions::fromSettings(const Settings& s) {
    WindowOptions o;
    o.width = s.windowWidth;
    o.height = s.windowHeight;
    o.fullscreen = s.fullscreen;
    o.frameCap = s.frameCap;
    o.pauseOnFocusLoss = s.pauseOnFocusLoss;
    o.keyBindings = s.keyBindings;
    return o;
}

namespace {

// "OpenGL 3.0 Mesa 22.3.6 (llvmpipe ...)" of the context current now.
std::string currentGlDescription() {
    auto text = [](GLenum what) {
        const GLubyte* t = glGetString(what);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("unknown");
    };
    return "OpenGL " + text(GL_VERSION) + " on " + text(GL_RENDERER);
}

// What the driver gives when asked for nothing in particular: said when it
// refuses the core context the game needs.
std::string describeDriver(SDL_Window* window) {
    SDL_GL_ResetAttributes();
    SDL_GLContext c = SDL_GL_CreateContext(window);
    if (!c) return std::string("no OpenGL context at all (") + SDL_GetError() + ")";
    SDL_GL_MakeCurrent(window, c);
    std::string d = "the driver offers " + currentGlDescription();
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(c);
    return d;
}

void askForCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// The largest surface the window may have: what the driver draws into (its
// viewport, render buffers and textures, for the lowered-resolution target).
int driverSizeLimit() {
    GLint viewport[2] = {0, 0}, renderbuffer = 0, texture = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    int limit = kMaxWindowSide;
    for (GLint v : {viewport[0], viewport[1], renderbuffer, texture})
        if (v > 0) limit = std::min(limit, static_cast<int>(v));
    return limit;
}

}  // namespace

std::string WindowDriver::whatToTry() {
    return "to play without a window: sniper --headless --script FILE; "
           "for software OpenGL: LIBGL_ALWAYS_SOFTWARE=1 sniper";
}

std::unique_ptr<WindowDriver> WindowDriver::open(const WindowOptions& options, std::string* error) {
    auto impl = std::make_unique<Impl>();
    // `impl` tears down whatever was made so far, in order, on the way out.
    auto fail = [&](std::string why) -> std::unique_ptr<WindowDriver> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(sdlError("no display (SDL video)"));
    impl->videoUp = true;
    // With no screen to reach SDL falls back on its own off-screen drivers:
    // the game would play in a window nobody sees (free play never ends).
    // They count only when asked for by name. A screen that DISPLAY names
    // is asked for by name once more, which also says why it failed.
    auto offScreen = [] {
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        bool off = driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
        return off && !(asked && std::string_view(asked) == driver);
    };
    if (offScreen()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        impl->videoUp = false;
        const char* display = SDL_getenv("DISPLAY");
        if (!display || !*display)
            return fail("no display: no screen to open a window on (DISPLAY is not set)");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        bool up = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        std::string why = up ? "" : SDL_GetError();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!up)
            return fail("no display: the screen DISPLAY=" + std::string(display) +
                        " names cannot be reached (" + why + ")");
        impl->videoUp = true;
        logWarning("the screen DISPLAY=" + std::string(display) + " names was reached at the second try");
    }
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // no pad support is no reason to stop
    askForCoreContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->options = options;
    int w = std::clamp(options.width, kMinWindowSide, kMaxWindowSide);
    int h = std::clamp(options.height, kMinWindowSide, kMaxWindowSide);
    // A window larger than the screen shows only part of the game.
    SDL_Rect screen{};
    if (!options.fullscreen && SDL_GetDisplayBounds(0, &screen) == 0 && screen.w > 0 && screen.h > 0) {
        w = std::min(w, std::max(kMinWindowSide, screen.w));
        h = std::min(h, std::max(kMinWindowSide, screen.h));
    }
    if (w != options.width || h != options.height)
        logWarning("a window of " + std::to_string(options.width) + " x " + std::to_string(options.height) +
                   " does not fit the screen; opening " + std::to_string(w) + " x " + std::to_string(h));
    impl->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!impl->window) return fail(sdlError("cannot open a window"));
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        std::string refused = SDL_GetError();
        return fail("no OpenGL 3.3 core context (" + refused + "); " + describeDriver(impl->window));
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // Some drivers hand back an older context than asked for instead of none.
    if (epoxy_gl_version() < 33 || !epoxy_is_desktop_gl())
        return fail("no OpenGL 3.3 core context; the driver offers " + currentGlDescription());
    // Measured on the drawable: a high-density screen has more pixels than the window has points.
    int limit = driverSizeLimit();
    Vec2 pixels = impl->drawable();
    if (pixels.x > static_cast<float>(limit) || pixels.y > static_cast<float>(limit)) {
        logWarning("the driver draws at most " + std::to_string(limit) + " x " + std::to_string(limit) +
                   " pixels; the window is made to fit");
        float density = std::max(pixels.x / static_cast<float>(w), pixels.y / static_cast<float>(h));
        int most = static_cast<int>(static_cast<float>(limit) / std::max(1.f, density));
        SDL_SetWindowSize(impl->window, std::min(w, most), std::min(h, most));
    }
    impl->frameCap = options.frameCap;
    if (options.frameCap < 0) {
        // Vsync may not be honoured (a virtual display): the display's rate
        // then keeps the loop from spinning.
        SDL_DisplayMode mode{};
        int display = SDL_GetWindowDisplayIndex(impl->window);
        bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
        impl->frameCap = known ? mode.refresh_rate : 60;
    }
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);

    std::string why;
    impl->scene = std::make_unique<render::SceneRenderer>();
    impl->ui = std::make_unique<render::UiRenderer>();
    if (!impl->scene->init(&why)) return fail("renderer: " + why);
    if (!impl->ui->init(&why)) return fail("UI renderer: " + why);
    if (!why.empty()) logWarning(why);  // no font: the game runs without texts
    for (const std::string& p : impl->keys.rebind(options.keyBindings)) logWarning(p);

    if (options.sound) {
        std::string audioError;
        if (auto mixer = MixerAudioBackend::open(&audioError))
            Audio::useBackend(std::move(mixer));
        else
            logWarning("no sound: " + audioError);
    }
    SDL_StopTextInput();  // until a field is typed into
    Vec2 d = impl->drawable();
    Screen::setCurrent(static_cast<int>(d.x), static_cast<int>(d.y), options.fullscreen);
    return std::unique_ptr<WindowDriver>(new WindowDriver(std::move(impl)));
}

WindowDriver::WindowDriver(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WindowDriver::~WindowDriver() {
    impl_->pointers.cancelAll();
    impl_.reset();  // GL objects, then the context, the window and the video
}

Vec2 WindowDriver::Impl::drawable() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return Vec2(std::max(1, w), std::max(1, h));
}

Vec2 WindowDriver::Impl::toDrawable(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    Vec2 d = drawable();
    return Vec2(x * d.x / static_cast<float>(std::max(1, ww)), y * d.y / static_cast<float>(std::max(1, wh)));
}

// ---- events ------------------------------------------------------------------------------
void WindowDriver::Impl::pump(Runtime& rt) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, rt);
    pointers.frame();
    auto now = Clock::now();
    pad.frame(std::min(0.1f, std::chrono::duration<float>(now - lastPad).count()));
    lastPad = now;
    // The system's text input (and any on-screen keyboard) only while a field is typed into.
    bool typing = pointers.editing() != nullptr;
    if (typing != (SDL_IsTextInputActive() == SDL_TRUE)) typing ? SDL_StartTextInput() : SDL_StopTextInput();
}

void WindowDriver::Impl::handle(const SDL_Event& e, Runtime& rt) {
    auto layout = [&] { return render::layoutUi(rt.scenes().liveScenes(), drawable()); };
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                focused = false;
                pointers.cancelAll();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                focused = true;
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                       e.window.event == SDL_WINDOWEVENT_RESTORED ||
                       e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                redraw = true;  // what was shown may be gone
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (!controller) controller = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == e.cdevice.which) {
                SDL_GameControllerClose(controller);
                controller = nullptr;
                pad.release();
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            pad.button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            pad.axis(e.caxis.axis, e.caxis.value);
            break;
        case SDL_TEXTINPUT:
            pointers.type(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (pointers.editing()) {
                // Typing into a field: the keys edit it and the game does not see them.
                SDL_Scancode code = e.key.keysym.scancode;
                if (e.type == SDL_KEYDOWN && code == SDL_SCANCODE_BACKSPACE) pointers.backspace();
                if (e.type == SDL_KEYDOWN && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER ||
                                              code == SDL_SCANCODE_ESCAPE))
                    pointers.endEdit();
                break;
            }
            if (e.key.repeat) break;
            if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11) {
                bool on = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                SDL_SetWindowFullscreen(window, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            if (auto k = keys.gameKey(e.key.keysym.scancode)) {
                if (e.type == SDL_KEYDOWN)
                    Input::queueKeyDown(*k);
                else
                    Input::queueKeyUp(*k);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Vec2 p = toDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            mouseHeld = e.type == SDL_MOUSEBUTTONDOWN;
            Input::queuePointer(toScreen(p), mouseHeld);
            if (mouseHeld)
                pointers.press(render::PointerRouter::kMouse, p, layout());
            else
                pointers.release(render::PointerRouter::kMouse, p, layout());
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Vec2 p = toDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            Input::queuePointer(toScreen(p), mouseHeld);
            if (pointers.grabbing(render::PointerRouter::kMouse))
                pointers.move(render::PointerRouter::kMouse, p, layout());
            break;
        }
        case SDL_MOUSEWHEEL:
            Input::queueWheel(e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Vec2 d = drawable();
            Vec2 p(e.tfinger.x * d.x, e.tfinger.y * d.y);
            int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
            if (e.type == SDL_FINGERDOWN) {
                if (primaryFinger == -2) primaryFinger = id;
                pointers.press(id, p, layout());
            } else if (e.type == SDL_FINGERMOTION) {
                pointers.move(id, p, layout());
            } else {
                pointers.release(id, p, layout());
            }
            // The first finger down is also the game's pointer.
            if (id == primaryFinger) {
                Input::queuePointer(toScreen(p), e.type != SDL_FINGERUP);
                if (e.type == SDL_FINGERUP) primaryFinger = -2;
            }
            break;
        }
        default:
            break;
    }
}

void WindowDriver::Impl::applyResolutionRequest() {
    auto req = Screen::takeResolutionRequest();
    Vec2 d = drawable();
    if (req) {
        // The game lowers what it draws; the window keeps its size (and its
        // full-screen state, which the player chooses with F11).
        resolutionFactor =
            std::clamp(std::min(static_cast<float>(req->width) / d.x, static_cast<float>(req->height) / d.y),
                       0.25f, 1.f);
    }
    bool fs = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    Screen::setCurrent(static_cast<int>(std::lround(d.x * resolutionFactor)),
                       static_cast<int>(std::lround(d.y * resolutionFactor)), fs);
}

// ---- drawing ---------------------------------------------------------------------------------
void WindowDriver::Impl::ensureSceneTarget(int w, int h) {
    if (sceneFbo && w == fboW && h == fboH) return;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    fboW = w;
    fboH = h;
}

std::optional<render::WorldPicture> WindowDriver::Impl::drawScene(const std::vector<Scene*>& scenes,
                                                                  const render::RenderQuality& q, Rect shown,
                                                                  Vec3 glass) {
    Vec2 d = drawable();
    float scale = std::clamp(resolutionFactor * q.resolutionScale, 0.25f, 1.f);
    // In the target's pixels, from the bottom left.
    auto shownIn = [&](float w, float h) {
        float sx = w / d.x, sy = h / d.y;
        return Vec4(std::floor(shown.x * sx), std::floor((d.y - shown.y - shown.h) * sy),
                    std::ceil(shown.w * sx) + 1, std::ceil(shown.h * sy) + 1);
    };
    // The glass's circle likewise; a lowered picture's texels are filtered
    // across one more of them at its edge.
    auto glassIn = [&](float w, float h) {
        float sx = w / d.x, sy = h / d.y;
        if (glass.z <= 0) return Vec3(0);
        return Vec3(glass.x * sx, (d.y - glass.y) * sy, glass.z * std::max(sx, sy) + (w < d.x ? 1.f : 0.f));
    };
    if (scale > 0.999f) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        scene->draw(scenes, d, q, shownIn(d.x, d.y), glassIn(d.x, d.y), [this] { present(); });
        return std::nullopt;
    }
    // Fewer pixels for the 3D world, stretched to the window by the UI (with
    // a scope's lens in the same pass); the UI stays sharp.
    int w = std::max(1, static_cast<int>(d.x * scale)), h = std::max(1, static_cast<int>(d.y * scale));
    ensureSceneTarget(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    scene->draw(scenes, Vec2(w, h), q, shownIn(static_cast<float>(w), static_cast<float>(h)),
                glassIn(static_cast<float>(w), static_cast<float>(h)));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    render::WorldPicture world;
    world.texture = sceneColor;
    world.shown = shown;
    // A whole-number stretch (low's half size) copies each pixel to a block:
    // a filtered stretch costs a software rasteriser several milliseconds.
    world.blocky = static_cast<int>(d.x) % w == 0 && static_cast<int>(d.y) % h == 0 &&
                   static_cast<int>(d.x) / w == static_cast<int>(d.y) / h;
    return world;
}

void WindowDriver::Impl::draw(Runtime& rt) {
    std::vector<Scene*> scenes = rt.scenes().liveScenes();
    render::RenderQuality q = render::renderQuality(QualitySettings::getQualityLevel());
    lastUi = render::layoutUi(scenes, drawable());
    if (drawIfChanged) {
        // Free play on a still screen: the picture shown is still right.
        uint64_t now = signature(scenes, q);
        if (!redraw && now != 0 && now == shownSignature) return;
        shownSignature = now;
    } else {
        shownSignature = 0;  // not shown yet (a screenshot) or not checked: the next frame draws
    }
    redraw = false;
    drewThisFrame = true;
    std::optional<render::WorldPicture> world =
        drawScene(scenes, q, render::UiRenderer::worldShownThrough(lastUi, drawable()),
                  render::UiRenderer::glassShownThrough(lastUi, drawable()));
    present();  // a lowered world was drawn aside: the window is first drawn into now
    ui->draw(lastUi, drawable(), pointers.editing(), world ? &*world : nullptr);
    if (Component* f = render::keyboardFocus().focused())
        if (const render::UiNode* n = lastUi.find(&f->object())) ui->drawFocusRing(n->rect);
    lastGlyphs = ui->glyphsDrawn();
    if (!pendingShot.empty()) saveScreenshot();
}

void WindowDriver::Impl::saveScreenshot() {
    Vec2 d = drawable();
    int w = static_cast<int>(d.x), h = static_cast<int>(d.y);
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom up; PNG's top down. The window is opaque.
    std::vector<unsigned char> flipped(pixels.size());
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(&pixels[static_cast<size_t>(h - 1 - y) * row], row,
                    &flipped[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    shotError.clear();
    if (!stbi_write_png(pendingShot.c_str(), w, h, 4, flipped.data(), static_cast<int>(row))) {
        shotError = "cannot write the screenshot " + pendingShot;
        logError(shotError);
    }
    pendingShot.clear();
}

void WindowDriver::Impl::present() {
    if (!presentPending) return;
    presentPending = false;
    SDL_GL_SwapWindow(window);
    ++framesShown;
}

void WindowDriver::Impl::pace() {
    if (frameCap <= 0) return;
    auto budget = std::chrono::duration<double>(1.0 / frameCap);
    auto wake = lastFrame + std::chrono::duration_cast<Clock::duration>(budget);
    if (Clock::now() >= wake) return;
    present();  // ahead of the cap there is time to spare: the frame is shown before the sleep
    std::this_thread::sleep_until(wake);
}

// ---- the frame ---------------------------------------------------------------------------------
void WindowDriver::frame(Runtime& rt, float frameSeconds) {
    Impl& m = *impl_;
    m.pump(rt);
    m.applyResolutionRequest();
    if (frameSeconds <= 0) m.pace();
    auto now = Clock::now();
    float real = std::chrono::duration<float>(now - m.lastFrame).count();
    m.lastFrame = now;
    // Draw inside the frame, after the game's updates and before destruction.
    auto previous = rt.render;
    rt.render = [&] {
        if (previous) previous();
        m.draw(rt);
    };
    // A scripted frame is always drawn; free play skips a frame that shows
    // nothing new.
    m.drawIfChanged = frameSeconds <= 0;
    m.drewThisFrame = false;
    rt.frame(frameSeconds > 0 ? frameSeconds : real);
    m.drawIfChanged = false;
    rt.render = previous;
    if (m.drewThisFrame) {
        glFlush();  // the rasteriser's threads draw it while the next frame is worked out
        m.presentPending = true;
        ++m.framesDrawn;
    } else {
        m.present();  // nothing new: what was drawn last is shown now
    }
}

void WindowDriver::run(Runtime& rt) {
    Impl& m = *impl_;
    while (!m.quit && !appExitRequested()) {
        if (!m.focused && m.options.pauseOnFocusLoss) {
            // Paused: the game does not advance and stays silent until the window is back.
            m.present();
            if (!m.audioPausedByUs && !AudioListener::pause) {
                AudioListener::pause = true;
                m.audioPausedByUs = true;
            }
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, 100)) m.handle(e, rt);
            m.lastFrame = Clock::now();
            continue;
        }
        if (m.audioPausedByUs) {
            AudioListener::pause = false;
            m.audioPausedByUs = false;
        }
        frame(rt, 0);
    }
}

bool WindowDriver::screenshot(const std::string& path) {
    // The picture is of the game as it stands now, drawn afresh (the back
    // buffer of the last frame is gone once swapped): what a script does
    // after this line cannot reach it, and a shot on its last line is kept.
    Runtime* rt = Runtime::live();
    if (!rt) {
        impl_->shotError = "no game to draw for the screenshot " + path;
        return false;
    }
    impl_->pendingShot = path;
    impl_->draw(*rt);
    return impl_->shotError.empty();
}

bool WindowDriver::draws() const {
    return true;
}

bool WindowDriver::quitRequested() const {
    return impl_->quit;
}

void WindowDriver::setFullscreen(bool on) {
    impl_->present();
    SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool WindowDriver::fullscreen() const {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

Vec2 WindowDriver::drawableSize() const {
    return impl_->drawable();
}
const render::UiFrame& WindowDriver::lastUi() const {
    return impl_->lastUi;
}
const render::DrawStats& WindowDriver::lastStats() const {
    return impl_->scene->stats();
}
int WindowDriver::lastGlyphCount() const {
    return impl_->lastGlyphs;
}
int WindowDriver::framesDrawn() const {
    return impl_->framesDrawn;
}
int WindowDriver::framesShown() const {
    return impl_->framesShown;
}
int WindowDriver::frameCap() const {
    return impl_->frameCap;
}
std::string WindowDriver::lastScreenshotError() const {
    return impl_->shotError;
}

void WindowDriver::drawOnly(Runtime& rt) {
    impl_->draw(rt);
    SDL_GL_SwapWindow(impl_->window);
    glFinish();
}

void WindowDriver::clearAndSwap() {
    impl_->present();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(impl_->window);
    glFinish();
}

}  // namespace engine
