// The renderer in a real window (Xvfb + Mesa llvmpipe under ctest): the demo
// town, the widgets, the Chinese rich text, the eight scope overlays, the
// quality levels, the pointer, and the game's own first screens. Every
// picture is saved to $SNIPER_SCREENSHOT_DIR for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include <SDL.h>

#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/DemoTown.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiLayout.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/WindowDriver.h"
#include "engine/scene/Visuals.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"

#include "tests/window/Pictures.h"

namespace {

using namespace engine;
using namespace windowtest;

class WindowTest : public windowtest::SuiteWindow {
protected:
    void SetUp() override {
        SuiteWindow::SetUp();
        if (HasFatalFailure()) return;
        Time::reset();
        Input::reset();
        QualitySettings::setQualityLevel(2);
        runtime_ = std::make_unique<Runtime>();
    }
    void TearDown() override { runtime_.reset(); }

    void show(const render::DemoTownOptions& options) {
        runtime_->scenes().addScene(0, "Demo", [options](Scene& s) { render::buildDemoTown(s, options); });
        runtime_->scenes().loadScene(0);
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) window_->frame(*runtime_, 1.f / 60);
    }
    Picture shoot(const std::string& name) {
        std::string path = shotDir() + "/" + name + ".png";
        window_->screenshot(path);
        frames(1);
        EXPECT_EQ(window_->lastScreenshotError(), "");
        Picture p = load(path);
        EXPECT_EQ(p.w, 1280) << path;
        EXPECT_EQ(p.h, 720) << path;
        return p;
    }
    Rect rectOf(const char* name) {
        Object* o = runtime_->scenes().active()->find(name);
        const render::UiNode* n = o ? window_->lastUi().find(o) : nullptr;
        return n ? n->rect : Rect{};
    }
    // Pushes a left mouse press or release at window pixel `p`.
    static void mouse(Uint32 type, Vec2 p) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(p.x);
            e.motion.y = static_cast<int>(p.y);
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(p.x);
            e.button.y = static_cast<int>(p.y);
        }
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Runtime> runtime_;
};

TEST_F(WindowTest, DemoTownDrawsTheWorldTheWidgetsAndChineseRichText) {
    show({});
    Picture p = shoot("demo_town");
    EXPECT_GT(colourCount(p), 200) << "the picture looks blank";
    EXPECT_GT(window_->lastStats().meshes, 100);

    // The text widget: orange "任务" and white "完成" glyph pixels inside its rect.
    Rect text = rectOf(render::kDemoTextName);
    ASSERT_GT(text.w, 0);
    EXPECT_GT(window_->lastGlyphCount(), 6);
    EXPECT_GT(countNear(p, text, Vec3(255, 165, 0), 60), 40) << "no orange glyph pixels";
    EXPECT_GT(countNear(p, text, Vec3(255, 255, 255), 40), 40) << "no white glyph pixels";
    // Nothing of that orange outside the panel's texts where the sky is.
    EXPECT_EQ(countNear(p, Rect{600, 0, 300, 60}, Vec3(255, 165, 0), 40), 0);

    // The horizontal fill: green up to 65 % of the bar, none beyond.
    Rect bar = rectOf(render::kDemoBarName);
    Rect filled{bar.x + 4, bar.y + 4, bar.w * 0.6f, bar.h - 8},
        empty{bar.x + bar.w * 0.7f, bar.y + 4, bar.w * 0.28f, bar.h - 8};
    Vec3 green(0.2f * 255, 0.8f * 255, 0.3f * 255);
    EXPECT_GT(countNear(p, filled, green, 30), static_cast<int>(filled.w * filled.h * 0.9f));
    EXPECT_EQ(countNear(p, empty, green, 30), 0);
}

TEST_F(WindowTest, TypingGoesIntoTheClickedFieldAndNotToTheGame) {
    show({});
    auto* field = runtime_->scenes().active()->find(render::kDemoFieldName)->get<InputField>();
    std::string ended;
    field->onEndEdit([&](const std::string& t) { ended = t; });
    Rect r = rectOf(render::kDemoFieldName);
    Vec2 at(r.x + r.w / 2, r.y + r.h / 2);
    mouse(SDL_MOUSEBUTTONDOWN, at);
    mouse(SDL_MOUSEBUTTONUP, at);
    frames(1);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "狙击");
    SDL_PushEvent(&text);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_H;
    SDL_PushEvent(&key);
    bool gameSawH = false;
    runtime_->render = [&] { gameSawH = gameSawH || Input::getKeyDown(Key::H); };
    frames(1);
    Picture p = shoot("input_field");
    EXPECT_GT(countNear(p, r, Vec3(242, 242, 242), 40), 30) << "no text drawn in the field";
    key.key.keysym.scancode = SDL_SCANCODE_RETURN;
    SDL_PushEvent(&key);
    frames(1);
    runtime_->render = nullptr;
    EXPECT_EQ(ended, "玩家狙击");
    EXPECT_FALSE(gameSawH) << "keys typed into a field reach the game";
}

TEST_F(WindowTest, SeeThroughMeshesBlendOverTheSky) {
    show({});
    Scene& scene = *runtime_->scenes().active();
    Transform& cam = Camera::main(scene)->transform();
    Object& glass = scene.create("Glass");
    glass.transform().setPosition(cam.position() + cam.forward() * 10.f + cam.up() * 3.5f);
    glass.transform().setLocalScale(Vec3(3));
    auto& r = glass.add<MeshRenderer>();
    r.shape = MeshRenderer::Shape::Sphere;
    r.unlit = true;
    r.color = Color{1, 0, 0, 0.5f};
    Picture p = shoot("see_through");
    Vec3 c = p.at(640, 142);
    EXPECT_GT(c.x, 170) << "half red";
    EXPECT_GT(c.z, 70) << "half sky: the sky was drawn over it, or not under it";
    EXPECT_LT(c.z, 200);
}

TEST_F(WindowTest, CamerasDrawByDepthInTheirViewportsWithTheirMasks) {
    render::DemoTownOptions o;
    o.ui = false;
    show(o);
    Scene& scene = *runtime_->scenes().active();
    Camera& main = *Camera::main(scene);
    // A magenta box right before the main camera, on a layer the camera does not draw.
    Object& hidden = scene.create("Hidden");
    hidden.layer = 9;
    hidden.transform().setPosition(main.transform().position() + main.transform().forward() * 3.f);
    auto& box = hidden.add<MeshRenderer>();
    box.unlit = true;
    box.color = Color{1, 0, 1, 1};
    main.cullingMask = ~(1u << 9);
    // An overlay camera in the bottom-left quarter that clears to green and draws nothing.
    Object& second = scene.create("Overlay Camera");
    second.transform().setPosition(Vec3(0, 50, 0));
    auto& overlay = second.add<Camera>();
    overlay.depth = 1;
    overlay.viewport = Vec4(0, 0, 0.5f, 0.5f);
    overlay.sky = false;
    overlay.background = Color{0, 1, 0, 1};
    overlay.cullingMask = 1u << 20;

    Picture p = shoot("cameras");
    EXPECT_EQ(countNear(p, Rect{0, 360, 640, 360}, Vec3(0, 255, 0), 3), 640 * 360) << "overlay quarter";
    EXPECT_EQ(countNear(p, Rect{0, 0, 1280, 720}, Vec3(255, 0, 255), 30), 0) << "masked layer drawn";

    overlay.depth = -1;  // now below the main camera, which covers it
    main.cullingMask = ~0u;
    p = shoot("cameras_reordered");
    EXPECT_EQ(countNear(p, Rect{0, 360, 640, 360}, Vec3(0, 255, 0), 3), 0);
    EXPECT_GT(countNear(p, Rect{540, 260, 200, 200}, Vec3(255, 0, 255), 30), 200 * 200 / 2)
        << "layer 9 now drawn";

    overlay.depth = 1;
    overlay.setEnabled(false);
    p = shoot("cameras_disabled");
    EXPECT_EQ(countNear(p, Rect{0, 360, 640, 360}, Vec3(0, 255, 0), 3), 0)
        << "a disabled camera draws nothing";
}

TEST_F(WindowTest, EveryScopeOverlayIsItsOwnPicture) {
    std::set<std::vector<unsigned char>> seen;
    for (int style = 0; style < 8; ++style) {
        runtime_ = std::make_unique<Runtime>();
        render::DemoTownOptions o;
        o.ui = false;
        o.scopeStyle = style;
        show(o);
        Picture p = shoot("scope" + std::to_string(style));
        // Black tube outside the lens, the scene inside it.
        EXPECT_EQ(countNear(p, Rect{0, 0, 120, 120}, Vec3(0), 8), 120 * 120) << "scope" << style;
        EXPECT_GT(colourCount(p), 40) << "scope" << style;
        Rect lens{640 - 150, 360 - 150, 300, 300};
        EXPECT_LT(countNear(p, lens, Vec3(0), 20), 300 * 300 / 2) << "scope" << style;
        std::vector<unsigned char> centre;
        for (int y = 160; y < 560; y += 4)
            for (int x = 440; x < 840; x += 4) centre.push_back(p.at(x, y).x < 40 ? 1 : 0);
        seen.insert(centre);
    }
    EXPECT_EQ(seen.size(), 8u) << "two scope styles look the same";
}

// A lowered world under the UI: with a full-screen scope as the first layer
// it is drawn in the lens's own pass, and that must show what drawing it
// first and every layer over it shows, whatever lies before or on the scope.
TEST_F(WindowTest, LoweredWorldDrawnWithTheLensShowsWhatItShowsUnderTheLayers) {
    constexpr int kW = 1280, kH = 720;
    // A world that shows any misplaced texel: a different colour every
    // half-size pixel, none of them near the red card's.
    std::vector<unsigned char> texels(static_cast<size_t>(kW / 2) * (kH / 2) * 4);
    for (size_t i = 0; i < texels.size() / 4; ++i) {
        unsigned v = static_cast<unsigned>(i) * 2654435761u;
        for (int c = 0; c < 3; ++c) texels[i * 4 + c] = static_cast<unsigned char>(v >> (8 * c));
        texels[i * 4 + 1] |= 0x80;
        texels[i * 4 + 3] = 255;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kW / 2, kH / 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    render::UiRenderer ui;
    std::string error;
    ASSERT_TRUE(ui.init(&error)) << error;
    auto picture = [&](const render::UiFrame& frame, bool withLens) {
        render::WorldPicture world;
        world.texture = texture;
        world.shown = render::UiRenderer::worldShownThrough(frame, Vec2(kW, kH));
        world.blocky = true;
        world.withLens = withLens;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0.3f, 0.6f, 0.9f, 1);  // what the last frame left
        glClear(GL_COLOR_BUFFER_BIT);
        ui.draw(frame, Vec2(kW, kH), nullptr, &world);
        Picture p;
        p.w = kW;
        p.h = kH;
        std::vector<unsigned char> rgba(static_cast<size_t>(kW) * kH * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (int y = kH - 1; y >= 0; --y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c) p.rgb.push_back(rgba[(static_cast<size_t>(y) * kW + x) * 4 + c]);
        return p;
    };
    enum Kind { kCard, kText };
    struct Layer {
        Kind what;
        Vec2 at, size;  // from the window's centre
        const char* text;
        bool seen;  // through the glass; or hidden by the tube
    };
    struct Case {
        const char* name;
        std::vector<Layer> under;  // red layers under the scope, in this order
        int scopes;                // scopes stacked, the first one's style 3
        float alpha;
        Vec2 size;  // of the scope, in window pixels
    };
    const Layer card{kCard, {0, 0}, {200, 100}, "", true};
    // The mission's objective, at the top of the glass where its rim darkens.
    const Layer objective{kText, {0, -318}, {600, 36}, "射击警卫和首领", true};
    // Across the lens square's left side and the glass's edge, and one over the tube alone.
    const Layer across{kText, {-340, 0}, {400, 80}, "<i>TARGET</i> 目标", true};
    const Layer onTube{kText, {-560, -300}, {120, 40}, "12", false};
    const Case cases[] = {
        {"scope alone", {}, 1, 1, {kW, kH}},
        {"two scopes stacked", {}, 2, 1, {kW, kH}},
        {"a card under the scope", {card}, 1, 1, {kW, kH}},
        {"a text under the scope", {objective}, 1, 1, {kW, kH}},
        {"texts across the glass's edge and on the tube", {onTube, objective, across}, 2, 1, {kW, kH}},
        {"a text, then a card, under the scope", {objective, card}, 1, 1, {kW, kH}},
        {"a see-through scope", {}, 1, 0.6f, {kW, kH}},
        {"a scope smaller than the window", {}, 1, 1, {900, 700}},
        {"no layer at all", {}, 0, 1, {kW, kH}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene("Lens", -1);
        Object& canvas = scene.create("Canvas");
        canvas.add<Canvas>();
        for (size_t k = 0; k < c.under.size(); ++k) {
            const Layer& u = c.under[k];
            Object& layer = scene.create("Under" + std::to_string(k), &canvas);
            layer.add<RectTransform>().place({0.5f, 0.5f}, u.at, u.size);
            if (u.what == kCard) {
                layer.add<Image>().color = Color{1, 0, 0, 1};
            } else {
                auto& t = layer.add<Text>();
                t.text = u.text;
                t.fontSize = u.size.y * 0.6f;
                t.color = Color{1, 0, 0, 0.85f};
            }
        }
        for (int i = 0; i < c.scopes; ++i) {
            Object& scope = scene.create("Scope" + std::to_string(i), &canvas);
            scope.add<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {c.size.x, c.size.y});
            auto& img = scope.add<Image>();
            img.sprite = "scope3";
            img.color = Color{1, 1, 1, c.alpha};
        }
        render::UiFrame frame = render::layoutUi({&scene}, Vec2(kW, kH));
        Picture once = picture(frame, true), apart = picture(frame, false);
        EXPECT_EQ(countChanged(once, apart, Rect{0, 0, kW, kH}, 3), 0);
        EXPECT_LT(countNear(once, Rect{540, 260, 200, 200}, Vec3(0), 20), 200 * 200 / 2) << "the world shows";
        // Red shows through the glass where a layer under it lies (no world
        // texel is red: their green is at least half).
        auto reddish = [&](const Rect& r) {
            int n = 0;
            for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
                for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
                    Vec3 px = once.at(x, y);
                    n += px.r > 24 && px.r > 2 * std::max(px.g, px.b) + 8;
                }
            return n;
        };
        for (const Layer& u : c.under) {
            const Rect where{kW / 2.f + u.at.x - u.size.x / 2, kH / 2.f + u.at.y - u.size.y / 2, u.size.x,
                             u.size.y};
            if (!u.seen) {
                EXPECT_EQ(reddish(where), 0) << "under the tube";
            } else {
                EXPECT_GT(reddish(where), 20) << "under the glass";
            }
        }
        if (c.scopes > 0 && c.alpha == 1 && c.size.x == kW) {
            EXPECT_EQ(countNear(once, Rect{0, 0, 200, 200}, Vec3(0), 8), 200 * 200) << "the black tube";
        }
    }
    glDeleteTextures(1, &texture);
}

TEST_F(WindowTest, QualityLevelsAndTheLoweredResolutionChangeThePicture) {
    show({});
    Picture high = shoot("quality_high");
    QualitySettings::setQualityLevel(0);
    Picture low = shoot("quality_low");
    EXPECT_GT(colourCount(low), 150);
    EXPECT_NE(high.rgb, low.rgb);

    QualitySettings::setQualityLevel(2);
    Screen::setResolution(1152, 648, true);
    frames(1);
    EXPECT_EQ(Screen::width(), 1152);
    EXPECT_EQ(Screen::height(), 648);
    Picture lowered = shoot("resolution_lowered");
    // The pointer is read in the same pixels as Screen's size.
    mouse(SDL_MOUSEMOTION, Vec2(1280, 720));
    frames(1);
    EXPECT_NEAR(Input::pointerPosition().x, 1152, 1);
    EXPECT_NEAR(Input::pointerPosition().y, 648, 1);
    EXPECT_GT(colourCount(lowered), 150);
    EXPECT_EQ(window_->drawableSize(), Vec2(1280, 720)) << "the window keeps its size";
    Screen::setResolution(1280, 720, false);
    frames(1);
}

TEST_F(WindowTest, MouseClicksButtonsDragsSlidersAndLooksThroughTheTouchArea) {
    show({});
    Object* buttonObj = runtime_->scenes().active()->find(render::kDemoButtonName);
    int clicks = 0;
    buttonObj->get<Button>()->addListener([&] { ++clicks; });
    Rect b = rectOf(render::kDemoButtonName);
    Vec2 centre(b.x + b.w / 2, b.y + b.h / 2);
    mouse(SDL_MOUSEBUTTONDOWN, centre);
    frames(1);
    EXPECT_TRUE(buttonObj->get<Button>()->pressedLook);
    shoot("button_pressed");
    mouse(SDL_MOUSEBUTTONUP, centre);
    frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(buttonObj->get<Button>()->pressedLook);

    // The slider follows a press and drag: its right end is its maximum.
    auto* slider = runtime_->scenes().active()->find(render::kDemoSliderName)->get<Slider>();
    Rect s = rectOf(render::kDemoSliderName);
    mouse(SDL_MOUSEBUTTONDOWN, Vec2(s.x + s.w * 0.5f, s.y + s.h / 2));
    mouse(SDL_MOUSEMOTION, Vec2(s.x + s.w + 50, s.y + s.h / 2));
    mouse(SDL_MOUSEBUTTONUP, Vec2(s.x + s.w + 50, s.y + s.h / 2));
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 60);

    // A drag on the open view turns the "cam" area's axes: right and up are positive.
    float h = 0, v = 0;
    runtime_->render = [&] {
        h += Input::axis("cam", "Horizontal");
        v += Input::axis("cam", "Vertical");
    };
    mouse(SDL_MOUSEBUTTONDOWN, Vec2(640, 300));
    frames(1);
    mouse(SDL_MOUSEMOTION, Vec2(680, 280));
    frames(1);
    mouse(SDL_MOUSEBUTTONUP, Vec2(680, 280));
    frames(1);
    EXPECT_NEAR(h, 40 * 0.1f, 1e-3f);
    EXPECT_NEAR(v, 20 * 0.1f, 1e-3f);
    runtime_->render = nullptr;
}

}  // namespace
