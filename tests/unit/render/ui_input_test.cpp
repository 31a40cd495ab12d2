// Where widgets land in the window, and what presses, drags and releases do
// to them: the window's input routing, without a window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/render/KeyMap.h"
#include "engine/render/PointerRouter.h"
#include "engine/render/UiLayout.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/TouchArea.h"

namespace {

using namespace engine;
using namespace engine::render;

// Each test starts with a scene holding one canvas and a fresh router, and gives pointer positions
// in window pixels with y growing downward. Every router event is passed a newly laid out frame,
// so a test can change the scene between events and the next one sees it.
struct UiFixture : ::testing::Test {
    Scene scene{"ui", 0};
    Object* canvas = nullptr;
    PointerRouter router;

    void SetUp() override {
        // Input is reached through static calls and outlives the fixture, so touches and axes left
        // by one test would leak into the next without this.
        Input::reset();
        canvas = &scene.create("Canvas");
        canvas->add<Canvas>();
    }
    // The pivot stays at its default, the centre, so the widget's middle lies on the anchor; tests
    // that line up a corner set the pivot afterwards. A null parent means the fixture's canvas.
    Object& widget(const std::string& name, Vec2 anchor, Vec2 size, Object* parent = nullptr) {
        Object& o = scene.create(name, parent ? parent : canvas);
        o.add<RectTransform>().place(anchor, Vec2(0), size);
        return o;
    }
    // Lays the scene out again on each call, so a frame is a snapshot: one kept in a variable does
    // not follow later changes to the scene.
    UiFrame ui(Vec2 window = Vec2(1280, 720)) { return layoutUi({&scene}, window); }
    // The object must be in the layout: an inactive one has no node, and the result of find is
    // used unchecked. The rect is copied out before the temporary frame dies at the end of the
    // statement.
    Vec2 centre(const Object& o, Vec2 window = Vec2(1280, 720)) {
        Rect r = ui(window).find(&o)->rect;
        return Vec2(r.x + r.w / 2, r.y + r.h / 2);
    }
    void tap(Vec2 p, Vec2 window = Vec2(1280, 720)) {
        router.press(PointerRouter::kMouse, p, ui(window));
        router.release(PointerRouter::kMouse, p, ui(window));
    }
};

TEST_F(UiFixture, CanvasesScaleToTheWindowAndKeepTheirCorners) {
    Object& corner = widget("corner", Vec2(1, 1), Vec2(100, 50));
    // With the pivot on the lower right corner as well, the widget ends exactly at the window's
    // edge; a centred pivot would push half of it outside.
    corner.get<RectTransform>()->pivot = Vec2(1, 1);
    // The expected scale is the smaller of width / 1280 and height / 720: 2560x1080 gives min(2,
    // 1.5) = 1.5, and 1280x960 gives min(1, 1.33) = 1.
    struct Case {
        Vec2 window;
        float scale;
    } cases[] = {// Other shapes scale by the tighter side, so the whole layout stays inside the window.
                 {{1280, 720}, 1},
                 {{2560, 1440}, 2},
                 {{640, 360}, 0.5f},
                 {{1280, 960}, 1},
                 {{2560, 1080}, 1.5f}};
    for (const Case& c : cases) {
        UiFrame f = ui(c.window);
        const UiNode* n = f.find(&corner);
        ASSERT_TRUE(n);
        EXPECT_NEAR(n->pixelsPerUnit, c.scale, 1e-4f);
        EXPECT_NEAR(n->rect.x + n->rect.w, c.window.x, 1e-2f) << "right edge stays on the window's";
        EXPECT_NEAR(n->rect.y + n->rect.h, c.window.y, 1e-2f);
        EXPECT_NEAR(n->rect.w, 100 * c.scale, 1e-2f);
    }
}

TEST_F(UiFixture, PopupScaleShrinksThePanelAndItsChildrenAboutItsPivot) {
    Object& panel = widget("panel", Vec2(0.5f), Vec2(400, 200));
    auto& popup = panel.add<PopupPanel>();
    Object& child = widget("child", Vec2(0, 0), Vec2(100, 100), &panel);
    // Puts the child's corner on the panel's. The panel shrinks from 400 to 200 wide about its
    // centre at 640, so its left edge goes from 440 to 540, and the child has to move with it as
    // well as shrink.
    child.get<RectTransform>()->pivot = Vec2(0, 0);
    popup.scale = 0.5f;
    UiFrame f = ui();
    Rect p = f.find(&panel)->rect, c = f.find(&child)->rect;
    EXPECT_FLOAT_EQ(p.w, 200);
    EXPECT_FLOAT_EQ(p.x + p.w / 2, 640) << "centre stays put";
    EXPECT_FLOAT_EQ(c.w, 50);
    EXPECT_FLOAT_EQ(c.x, p.x);
    EXPECT_FLOAT_EQ(c.y, p.y);
    EXPECT_FLOAT_EQ(f.find(&child)->pixelsPerUnit, 0.5f);
}

TEST_F(UiFixture, DrawingOrderFollowsSortingOrderThenHierarchy) {
    Object& a = widget("a", Vec2(0.5f), Vec2(10, 10));
    Object& top = scene.create("TopCanvas");
    top.add<Canvas>().sortingOrder = 5;
    Object& b = scene.create("b", &top);
    b.add<RectTransform>();
    Object& hidden = widget("hidden", Vec2(0.5f), Vec2(10, 10));
    hidden.setActive(false);
    // The canvas made first gets the higher order, so creation order alone would give the wrong
    // list: TopCanvas at 5 comes before Canvas at 7, each followed by its own child.
    canvas->get<Canvas>()->sortingOrder = 7;
    std::vector<std::string> order;
    for (const UiNode& n : ui().nodes) order.push_back(n.object->name);
    EXPECT_EQ(order, (std::vector<std::string>{"TopCanvas", "b", "Canvas", "a"}));
    (void)a;
}

TEST_F(UiFixture, ButtonsClickOnReleaseOverThemselvesAndOnlyWhenInteractable) {
    Object& o = widget("button", Vec2(0.5f), Vec2(200, 80));
    auto& button = o.add<Button>();
    int clicks = 0;
    button.addListener([&] { ++clicks; });
    // Taken while the button is active, because centre() would find no node for it once it is
    // hidden below.
    Vec2 at = centre(o);

    router.press(PointerRouter::kMouse, at, ui());
    EXPECT_TRUE(button.pressedLook);
    // The button spans x 540 to 740, so this point at 940 is clear of it.
    router.move(PointerRouter::kMouse, at + Vec2(300, 0), ui());
    EXPECT_FALSE(button.pressedLook) << "dragged off: looks released";
    router.release(PointerRouter::kMouse, at + Vec2(300, 0), ui());
    EXPECT_EQ(clicks, 0) << "released elsewhere: no click";

    tap(at);
    EXPECT_EQ(clicks, 1);
    button.interactable = false;
    tap(at);
    o.setActive(false);
    tap(at);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, TheTopmostButtonTakesTheClickAcrossCanvases) {
    Object& below = widget("below", Vec2(0.5f), Vec2(200, 80));
    Object& above = widget("above", Vec2(0.5f), Vec2(200, 80));  // later sibling: on top
    int lower = 0, upper = 0, overlay = 0;
    below.add<Button>().addListener([&] { ++lower; });
    above.add<Button>().addListener([&] { ++upper; });
    tap(centre(above));
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);

    Object& topCanvas = scene.create("Overlay");
    // Order 10 draws this canvas after the fixture's, and its 300 pixel square covers both 200x80
    // buttons, so the tap meets the cover first.
    topCanvas.add<Canvas>().sortingOrder = 10;
    Object& cover = scene.create("cover", &topCanvas);
    cover.add<RectTransform>().place(Vec2(0.5f), Vec2(0), Vec2(300, 300));
    auto& coverButton = cover.add<Button>();
    coverButton.addListener([&] { ++overlay; });
    tap(centre(above));
    EXPECT_EQ(overlay, 1);
    coverButton.interactable = false;  // a disabled button lets the press through
    tap(centre(above));
    EXPECT_EQ(upper, 2);
}

TEST_F(UiFixture, AnOpenPopupTakesPressesOnItsBackground) {
    Object& beneath = widget("beneath", Vec2(0.5f), Vec2(200, 80));
    Object& look = widget("look", Vec2(0, 0), Vec2(1280, 720));
    look.get<RectTransform>()->pivot = Vec2(0, 0);
    look.add<TouchArea>().areaName = "cam";
    int below = 0, onPanel = 0;
    beneath.add<Button>().addListener([&] { ++below; });
    // Centred, the panel spans 440 to 840 by 210 to 510 and hides the whole button beneath, which
    // spans 540 to 740 by 320 to 400.
    Object& panel = widget("panel", Vec2(0.5f), Vec2(400, 300));
    panel.add<PopupPanel>();
    auto& back = panel.add<Image>();
    Object& ok = widget("ok", Vec2(0.5f, 0), Vec2(100, 40), &panel);
    ok.add<Button>().addListener([&] { ++onPanel; });

    tap(centre(beneath));
    EXPECT_EQ(below, 0) << "the panel's empty middle covers the button";
    router.press(PointerRouter::kMouse, centre(beneath), ui());
    EXPECT_FALSE(router.grabbing(PointerRouter::kMouse)) << "nor does the touch area beneath take it";
    router.release(PointerRouter::kMouse, centre(beneath), ui());
    tap(centre(ok));
    EXPECT_EQ(onPanel, 1) << "the panel's own buttons work";
    // The image's alpha decides whether the panel's background takes a press; the panel itself is
    // still active here.
    back.color.a = 0;
    tap(centre(beneath));
    EXPECT_EQ(below, 1) << "a see-through panel is only a container";
    back.color.a = 1;
    panel.setActive(false);
    tap(centre(beneath));
    EXPECT_EQ(below, 2) << "closed: the press goes through again";
}

// A pop-up holds the whole screen while it is open: what lies beneath it
// (drawn before it) is out of reach even where the panel does not cover it;
// what is drawn over it (a later canvas) still works.
TEST_F(UiFixture, AnOpenPopupHoldsEveryPressBeneathIt) {
    // Its centre is at (128, 72), far outside the panel, which starts at x 440 and y 210, so only
    // the pop-up's hold on the screen can stop the tap.
    Object& aside = widget("aside", Vec2(0.1f, 0.1f), Vec2(120, 60));
    Object& look = widget("look", Vec2(0, 0), Vec2(1280, 720));
    look.get<RectTransform>()->pivot = Vec2(0, 0);
    look.add<TouchArea>().areaName = "cam";
    int beside = 0, over = 0;
    aside.add<Button>().addListener([&] { ++beside; });
    Object& panel = widget("panel", Vec2(0.5f), Vec2(400, 300));
    panel.add<PopupPanel>();
    panel.add<Image>();
    Object& top = scene.create("TopCanvas");
    top.add<Canvas>().sortingOrder = 5;
    Object& note = widget("note", Vec2(0.9f, 0.9f), Vec2(120, 60), &top);
    note.add<Button>().addListener([&] { ++over; });

    tap(centre(aside));
    EXPECT_EQ(beside, 0) << "beneath the open pop-up, though outside its panel";
    EXPECT_EQ(controlAt(ui(), centre(aside)), nullptr);
    // A point outside both the panel and the button, with nothing but the full-window touch area
    // under it.
    router.press(PointerRouter::kMouse, Vec2(1200, 40), ui());
    EXPECT_FALSE(router.grabbing(PointerRouter::kMouse)) << "nor does the touch area beneath take a drag";
    router.release(PointerRouter::kMouse, Vec2(1200, 40), ui());
    tap(centre(note));
    EXPECT_EQ(over, 1) << "a canvas drawn over the pop-up keeps its buttons";
    panel.setActive(false);
    tap(centre(aside));
    EXPECT_EQ(beside, 1) << "closed: the screen works again";
}

TEST_F(UiFixture, SlidersAndScrollbarsFollowTheDrag) {
    Object& o = widget("slider", Vec2(0.5f), Vec2(400, 40));
    auto& slider = o.add<Slider>();
    slider.minValue = 10;
    slider.maxValue = 60;
    float heard = 0;
    slider.onValueChanged([&](float v) { heard = v; });
    Rect r = ui().find(&o)->rect;
    // A quarter of the way along a range of 10 to 60 is 10 + 0.25 * 50 = 22.5. A press on the
    // track sets the value at once, without a move.
    router.press(1, Vec2(r.x + r.w * 0.25f, r.y + 20), ui());
    EXPECT_NEAR(slider.value(), 22.5f, 1e-3f);
    // The pointer is now far off the slider, yet still drives it: the press decides who owns the
    // drag, and only x counts.
    router.move(1, Vec2(r.x - 100, r.y + 500), ui());
    EXPECT_FLOAT_EQ(slider.value(), 10) << "clamped at the left end";
    // Release applies its own position too, so the value jumps from 10 to 60 with no move in
    // between.
    router.release(1, Vec2(r.x + r.w, r.y), ui());
    EXPECT_FLOAT_EQ(slider.value(), 60);
    EXPECT_FLOAT_EQ(heard, 60);

    // A tall scrollbar: value 0 at the bottom; taking the handle keeps the grab point.
    Object& s = widget("scroll", Vec2(0.25f), Vec2(20, 400));
    auto& bar = s.add<Scrollbar>();
    bar.size = 0.25f;
    Rect sr = ui().find(&s)->rect;
    // The handle is 0.25 * 400 = 100 pixels tall, which leaves 300 pixels of travel; moving it up
    // by 150 therefore gives 150 / 300 = 0.5.
    Vec2 handle(sr.x + 10, sr.y + sr.h - 50);  // inside the handle at value 0 (bottom 100 px)
    router.press(2, handle, ui());
    EXPECT_FLOAT_EQ(bar.value(), 0) << "taking the handle does not move it";
    router.move(2, handle - Vec2(0, 150), ui());
    EXPECT_NEAR(bar.value(), 150.f / 300.f, 1e-4f);
    router.release(2, handle - Vec2(0, 1000), ui());
    EXPECT_FLOAT_EQ(bar.value(), 1);

    // One that reads from the top down: value 0 at the top, dragging down raises it.
    bar.topToBottom = true;
    // The drag above left the value at 1, which would put the handle at the far end and make the
    // press below miss it.
    bar.setValue(0);
    Vec2 top(sr.x + 10, sr.y + 50);
    router.press(3, top, ui());
    EXPECT_FLOAT_EQ(bar.value(), 0) << "the handle sits at the top";
    router.release(3, top + Vec2(0, 150), ui());
    EXPECT_NEAR(bar.value(), 150.f / 300.f, 1e-4f);
}

TEST_F(UiFixture, TouchAreasReportDragsAsAxesUntilRelease) {
    Object& look = widget("look", Vec2(0.5f), Vec2(0));
    look.get<RectTransform>()->stretch();
    auto& area = look.add<TouchArea>();
    area.areaName = "cam";
    area.sensitivity = 2;
    // Created after the touch area, so it is drawn over it and gets the press first.
    Object& fire = widget("fire", Vec2(0.9f), Vec2(100, 100));
    fire.add<Button>();

    // Window twice the reference size: 20 window pixels are 10 reference pixels.
    Vec2 window(2560, 1440);
    router.press(7, Vec2(400, 400), ui(window));
    router.move(7, Vec2(420, 380), ui(window));
    // The router gathers movement and hands it to Input here, so this has to come before
    // beginFrame and the axis reads. The drag of 20 window pixels becomes 10 reference pixels,
    // then 10 * 0.1 * 2 = 2 on each axis.
    router.frame();
    Input::beginFrame();
    EXPECT_NEAR(Input::axis("cam", "Horizontal"), 10 * 0.1f * 2, 1e-5f);
    EXPECT_NEAR(Input::axis("cam", "Vertical"), 10 * 0.1f * 2, 1e-5f) << "dragging up looks up";
    Input::endFrame();

    router.frame();  // held still: touched, no movement
    Input::beginFrame();
    EXPECT_TRUE(Input::areaTouched("cam"));
    EXPECT_EQ(Input::axis("cam", "Horizontal"), 0);
    Input::endFrame();

    router.release(7, Vec2(420, 380), ui(window));
    router.frame();
    Input::beginFrame();
    EXPECT_FALSE(Input::areaTouched("cam"));
    Input::endFrame();

    // A press on the button over the area does not look around.
    router.press(8, centre(fire, window), ui(window));
    router.move(8, centre(fire, window) + Vec2(30, 0), ui(window));
    router.frame();
    Input::beginFrame();
    EXPECT_FALSE(Input::areaTouched("cam"));
    Input::endFrame();
}

TEST_F(UiFixture, InputFieldsTakeTypingUntilReturnOrAPressElsewhere) {
    Object& o = widget("name", Vec2(0.5f), Vec2(300, 40));
    auto& field = o.add<InputField>();
    // The limit counts characters, not bytes: the text typed below is two Chinese characters and
    // two letters, which is 4 characters but 8 bytes in UTF-8.
    field.characterLimit = 4;
    std::vector<std::string> ended;
    field.onEndEdit([&](const std::string& t) { ended.push_back(t); });

    router.type("ignored");  // nothing is being edited
    tap(centre(o));
    ASSERT_EQ(router.editing(), &field);
    router.type("狙击ab");
    router.type("c");  // over the limit of four characters
    EXPECT_EQ(field.text, "狙击ab");
    router.backspace();
    router.backspace();
    router.backspace();
    EXPECT_EQ(field.text, "狙") << "backspace removes whole characters";
    // Ending the edit reports the text as it stands, once; the typing and erasing before it
    // reported nothing.
    router.endEdit();
    EXPECT_EQ(router.editing(), nullptr);
    EXPECT_EQ(ended, (std::vector<std::string>{"狙"}));

    tap(centre(o));
    // Editing again carries on from the text left in the field, so this letter is appended to the
    // one character that remained.
    router.type("x");
    tap(Vec2(10, 10));  // a press elsewhere ends the edit too
    EXPECT_EQ(router.editing(), nullptr);
    EXPECT_EQ(ended.back(), "狙x");
}

TEST(KeyMap, KeysMapByNameAndRebindFromSettings) {
    KeyMap keys;
    EXPECT_EQ(keys.gameKey(SDL_SCANCODE_A), Key::A);
    EXPECT_EQ(keys.gameKey(SDL_SCANCODE_0), Key::Num0);
    EXPECT_EQ(keys.gameKey(SDL_SCANCODE_ESCAPE), Key::Escape);
    EXPECT_EQ(keys.gameKey(SDL_SCANCODE_F11), Key::F11);
    EXPECT_FALSE(keys.gameKey(SDL_SCANCODE_F5));

    // Each entry reads physical key = game key, with spaces around the names ignored. The last
    // three fail for different reasons: no equals sign, an unknown physical key, an unknown game
    // key. They are reported one by one and do not stop the good entries from applying.
    auto problems = keys.rebind({"F=A", " Return = Space ", "Q", "Nope=A", "B=Nope"});
    EXPECT_EQ(keys.gameKey(SDL_SCANCODE_F), Key::A);
    EXPECT_EQ(keys.gameKey(SDL_SCANCODE_RETURN), Key::Space);
    EXPECT_EQ(keys.gameKey(SDL_SCANCODE_A), Key::A) << "the key bound to still works";
    EXPECT_EQ(keys.gameKey(SDL_SCANCODE_B), Key::B) << "a bad binding changes nothing";
    EXPECT_EQ(problems.size(), 3u);
}

TEST(KeyMap, BindingsReadFromTheSettingsFile) {
    auto path =
        std::filesystem::temp_directory_path() / ("sniper-keys-" + std::to_string(::getpid()) + ".ini");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path) << "keyBindings = F=A, Return=Space\n";
    auto loaded = Settings::load(path.string());
    // Removed before the assertion, which would otherwise leave the file behind when it fails and
    // returns.
    std::filesystem::remove(path);
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(loaded.problems.empty()) << loaded.problems.front();
    KeyMap keys;
    EXPECT_TRUE(keys.rebind(loaded.settings.keyBindings).empty());
    EXPECT_EQ(keys.gameKey(SDL_SCANCODE_F), Key::A);
    EXPECT_EQ(keys.gameKey(SDL_SCANCODE_RETURN), Key::Space);
}

}  // namespace
